// Prime lengths for the reverb's delay lines and diffusers: the primes from 2
// to 16381 (1900 of them, all below the 16384-sample line length).
#pragma once

namespace zendari {

constexpr int largestReverbPrime = 16381;

// The smallest prime >= n, at most 16381; 2 for n <= 2 and for NaN.
int NextPrime(double n);

}  // namespace zendari
