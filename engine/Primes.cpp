// The table of the 1900 primes from 2 to 16381, sieved at compile time, and
// the search for the next prime at or above a length.
#include "Primes.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zendari {

namespace {

constexpr int primeCount = 1900;

consteval std::array<int16_t, primeCount> SievePrimes() {
    std::array<bool, largestReverbPrime + 1> composite{};
    std::array<int16_t, primeCount> primes{};
    int count = 0;
    for (int n = 2; n <= largestReverbPrime; ++n) {
        if (composite[n]) continue;
        primes[count++] = static_cast<int16_t>(n);
        for (int m = n * n; m <= largestReverbPrime; m += n) composite[m] = true;
    }
    return primes;
}

}  // namespace

int NextPrime(double n) {
    static constexpr std::array<int16_t, primeCount> primes = SievePrimes();
    static_assert(primes.back() == largestReverbPrime, "the table ends at 16381");
    if (!(n > 2.0)) return 2;
    if (n >= largestReverbPrime) return largestReverbPrime;
    return *std::lower_bound(primes.begin(), primes.end(), n,
                             [](int16_t p, double value) { return p < value; });
}

}  // namespace zendari
