// The random source: uniform unsigned 32-bit integers, seedable so that the
// same seed and script give the same play.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

}  // namespace engine
