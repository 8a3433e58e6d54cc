// The browser stand-in's meta-object (its slot is found by name).
#include "BrowserStandIn.h"
