// Reading and writing the fixed-layout binary files from and to a memory
// image. A reader takes what is there: a field that the image does not hold
// completely is left as it was, so a short file is read "as far as it goes"
// and never read past its end. Multi-byte numbers are most significant byte
// first (banks, projects) or least significant first (effect bank, controller
// map), as each call says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace zendari {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> image) : image_(image) {}

    std::size_t Remaining() const { return image_.size() - position_; }
    bool AtEnd() const { return position_ >= image_.size(); }

    // Copies up to `count` bytes; returns how many were there.
    std::size_t Read(void* destination, std::size_t count) {
        const std::size_t n = count < Remaining() ? count : Remaining();
        if (n) std::memcpy(destination, image_.data() + position_, n);
        position_ += n;
        return n;
    }
    // Passes over `count` bytes (or what is left of them).
    void Skip(std::size_t count) { position_ += count < Remaining() ? count : Remaining(); }

    bool Byte(uint8_t& value) {
        if (AtEnd()) return false;
        value = image_[position_++];
        return true;
    }
    // A whole number or nothing: a truncated field leaves `value` unchanged
    // and consumes what was left.
    bool U16Le(uint16_t& value) { return Number(value, 2, false); }
    bool U32Be(uint32_t& value) { return Number(value, 4, true); }

private:
    template <typename T>
    bool Number(T& value, std::size_t bytes, bool bigEndian) {
        if (Remaining() < bytes) {
            position_ = image_.size();
            return false;
        }
        T v = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const T b = image_[position_ + (bigEndian ? i : bytes - 1 - i)];
            v = static_cast<T>((v << 8) | b);
        }
        position_ += bytes;
        value = v;
        return true;
    }

    std::span<const uint8_t> image_;
    std::size_t position_ = 0;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void Bytes(const void* data, std::size_t count) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + count);
    }
    void Zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }
    void Byte(uint8_t value) { out_.push_back(value); }
    void U16Le(uint16_t value) {
        out_.push_back(static_cast<uint8_t>(value));
        out_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void U32Be(uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(value >> shift));
    }
    std::size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

}  // namespace zendari
