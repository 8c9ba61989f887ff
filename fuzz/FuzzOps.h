// The stateful form of the fuzz targets: the input starts with a count k,
// then k bytes that choose a sequence of operations, then the data that the
// operations work on. A target checks what it can (sizes, round trips) and
// stops the run with a message when a check fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzzops
{

struct Input
{
    std::vector<std::uint8_t> ops;
    std::vector<std::uint8_t> data;
};

inline Input Split(const std::uint8_t* bytes, std::size_t size)
{
    Input input;
    if (size == 0)
        return input;
    std::size_t k = bytes[0];
    if (k > size - 1)
        k = size - 1;
    input.ops.assign(bytes + 1, bytes + 1 + k);
    input.data.assign(bytes + 1 + k, bytes + size);
    return input;
}

// The writers' side, for the seeds.
inline std::vector<std::uint8_t> Join(const std::vector<std::uint8_t>& ops, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(ops.size() < 255 ? ops.size() : 255));
    out.insert(out.end(), ops.begin(), ops.begin() + out[0]);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Reads the operation bytes in turn; past the end every byte is 0.
class Ops
{
public:
    explicit Ops(const std::vector<std::uint8_t>& bytes) : mBytes(bytes) {}
    bool Done() const { return mAt >= mBytes.size(); }
    std::uint8_t Byte() { return Done() ? 0 : mBytes[mAt++]; }
    std::uint16_t U16()
    {
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>(high << 8 | Byte());
    }

private:
    const std::vector<std::uint8_t>& mBytes;
    std::size_t mAt = 0;
};

[[noreturn]] inline void Fail(const char* what, long long got, long long expected)
{
    std::fprintf(stderr, "fuzz check failed: %s (got %lld, expected %lld)\n", what, got, expected);
    std::abort();
}

inline void Check(bool condition, const char* what, long long got = 0, long long expected = 0)
{
    if (!condition)
        Fail(what, got, expected);
}

} // namespace fuzzops
