// Decoder pieces outside the section decoders: explicit opening of the LZ layers, a size-only
// token decode, memory sizes and the range decoder's raw operations.
#pragma once

#include "VarrowQuill0Lz.h"
#include "VarrowQuill1Lz.h"
#include "VarrowQuill1RangeDecoder.h"

#include <cstdint>

namespace varrow {

// Quill1: literal models (LiteralValueLimit, LiteralSymbolLimit), length models (64, 65), and the
// distance models of the window.  Storage holds LZ_decompress_storage_words(...) words.
Quill1Lz::Header Quill1HeaderForParameters(uint32_t LiteralValueLimit, uint32_t LiteralSymbolLimit,
                                           uint32_t WindowSize);
bool LZ_decompress_open(Quill1Lz& Lz, uint32_t LiteralValueLimit, uint32_t LiteralSymbolLimit, uint32_t WindowSize,
                        uint16_t* Storage);
// Bytes of one block holding the LZ state and its model storage; 0 when the parameters exceed
// what the decoder holds.
uint32_t LZ_decompress_alloc_size(uint32_t LiteralValueLimit, uint32_t LiteralSymbolLimit, uint32_t WindowSize);
uint32_t LZ_decompress_alloc_size_from_header(const uint32_t Words[3]);
// Decodes one token without output; returns the bytes it stands for (0 on a damaged stream).
uint32_t LZ_decompress_sizeonly(Quill1Lz& Lz, Quill1RangeDecoder& Decoder);

// Quill0: literal model (LiteralValueCount values, LiteralSymbolLimit symbols), length models of
// 65 symbols, the low-distance model of the window and a high-distance model of S / 4 + 1.
Quill0Lz::Header Quill0HeaderForParameters(uint32_t LiteralValueCount, uint32_t LiteralSymbolLimit,
                                           uint32_t WindowSize);
bool Quill0LZ_decompress_open(Quill0Lz& Lz, uint32_t LiteralValueCount, uint32_t LiteralSymbolLimit,
                              uint32_t WindowSize, uint16_t* Storage);
uint32_t Quill0LZ_decompress_alloc_size(uint32_t LiteralValueCount, uint32_t LiteralSymbolLimit, uint32_t WindowSize);
uint32_t Quill0LZ_decompress_alloc_size_from_header(const uint32_t Words[3]);

// Bytes of one Quill1 model with the given symbol limit, its storage included.
uint32_t Arith_decompress_alloc_size(uint32_t SymbolLimit);
// The kit's estimate belongs to the encoder, which this runtime does not carry.
uint32_t Arith_estimated_compressed_size();

// Raw operations of the Quill1 range decoder.
uint32_t ArithBitsGet(Quill1RangeDecoder& Decoder, uint32_t Total);
uint32_t ArithBitsGetBitsValueRaw(Quill1RangeDecoder& Decoder, uint32_t Shift);
uint32_t ArithBitsGetBit(Quill1RangeDecoder& Decoder);
const uint8_t* ArithBitsStartPtr(const Quill1RangeDecoder& Decoder);
uint32_t ArithBitsSize(const Quill1RangeDecoder& Decoder);
uint32_t ArithBitsSizeBytes(const Quill1RangeDecoder& Decoder);

} // namespace varrow
