// Zendari's picture for the splash window and the about box: the banner
// (the program's mark over a row of waves turning from a sine into a
// sawtooth) with the product name, drawn at the screen's density.
// User-interface thread.
#pragma once

#include <QPixmap>

namespace zendari {

constexpr int artworkWidth = 400;
constexpr int artworkHeight = 200;

QPixmap ZendariArtwork(qreal devicePixelRatio);

}  // namespace zendari
