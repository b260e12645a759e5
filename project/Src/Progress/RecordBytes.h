/*
 * RecordWriter and RecordReader each walk a byte buffer with a single cursor that starts at 0 and
 * only moves forward. Every call first checks the given offset against the cursor, then advances
 * it by the field's width: 4 for int32_t, 1 for uint8_t, N for text, `count` for padding. Array
 * overloads recurse element by element, stepping the offset by sizeof the element, so nested
 * arrays go row by row. size() reports the cursor, which callers compare with the record's SIZE.
 */
#ifndef SNORVEL_RECORDBYTES_H
#define SNORVEL_RECORDBYTES_H

#include "Progress/FixedText.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Tolvane {

// Field-by-field access to a save record's bytes, little-endian whatever the host.
// A record lists its fields once, in file order with their offsets, as
//   template <class Io, class Record> static void fields(Io& io, Record& r)
// and the same list writes (RecordWriter) and reads (RecordReader) it.  Padding is
// written as zeros; text fields are written up to their terminator and zero after.
class RecordWriter {
public:
    explicit RecordWriter(uint8_t* out) : out(out) {}

    // Going through an unsigned copy keeps the shifts well defined for negative values; the bytes
    // go low byte first, so -2 is written as FE FF FF FF.
    void operator()(int32_t value, std::size_t offset)
    {
        at(offset);
        uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            out[position++] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
    void operator()(uint8_t value, std::size_t offset)
    {
        at(offset);
        out[position++] = value;
    }
    template <class T, std::size_t N>
    void operator()(const T (&values)[N], std::size_t offset)
    {
        for (std::size_t i = 0; i < N; ++i) {
            (*this)(values[i], offset + i * sizeof(T));
        }
    }
    template <std::size_t N>
    void text(const char (&field)[N], std::size_t offset)
    {
        at(offset);
        std::size_t length = FixedText::get(field).size();
        std::memcpy(out + position, field, length);
        std::memset(out + position + length, 0, N - length);
        position += N;
    }
    template <std::size_t N, std::size_t M>
    void text(const char (&fields)[M][N], std::size_t offset)
    {
        for (std::size_t i = 0; i < M; ++i) {
            text(fields[i], offset + i * N);
        }
    }
    void padding(std::size_t count, std::size_t offset)
    {
        at(offset);
        std::memset(out + position, 0, count);
        position += count;
    }
    std::size_t size() const { return position; }

private:
    // In debug builds a list entry out of file order stops here; with assertions off, the cursor
    // jumps to the stated offset, so the stated offsets decide where the bytes go.
    void at(std::size_t offset)
    {
        assert(offset == position);
        position = offset;
    }

    uint8_t* out;
    std::size_t position = 0;
};

class RecordReader {
public:
    explicit RecordReader(const uint8_t* in) : in(in) {}

    void operator()(int32_t& value, std::size_t offset)
    {
        at(offset);
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            // The bytes are OR-ed back low byte first and cast to int32_t, so FE FF FF FF reads
            // back as -2.
            bits |= static_cast<uint32_t>(in[position++]) << (8 * i);
        }
        value = static_cast<int32_t>(bits);
    }
    void operator()(uint8_t& value, std::size_t offset)
    {
        at(offset);
        value = in[position++];
    }
    template <class T, std::size_t N>
    void operator()(T (&values)[N], std::size_t offset)
    {
        for (std::size_t i = 0; i < N; ++i) {
            (*this)(values[i], offset + i * sizeof(T));
        }
    }
    template <std::size_t N>
    void text(char (&field)[N], std::size_t offset)
    {
        at(offset);
        // All N bytes are copied, including any after the terminator, before the field is passed
        // to FixedText::terminate.
        std::memcpy(field, in + position, N);
        FixedText::terminate(field, N);
        position += N;
    }
    template <std::size_t N, std::size_t M>
    void text(char (&fields)[M][N], std::size_t offset)
    {
        for (std::size_t i = 0; i < M; ++i) {
            text(fields[i], offset + i * N);
        }
    }
    void padding(std::size_t count, std::size_t offset)
    {
        at(offset);
        // Padding is skipped unread, so the record's padding members keep whatever they held
        // before the call.
        position += count;
    }
    std::size_t size() const { return position; }

private:
    void at(std::size_t offset)
    {
        assert(offset == position);
        position = offset;
    }

    const uint8_t* in;
    std::size_t position = 0;
};

} // namespace Tolvane

#endif
