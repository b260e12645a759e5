// The section writer: codes a model-file section's bytes as a Quill0 stream (bit-serial
// arithmetic coder over 32-bit words, bucketed models) or a Quill1 stream (byte-wise range
// coder, escape models with a rebuilt cumulative table), both with an LZ layer on top.
//
// A stream is one 12-byte part header per part followed by the coded tokens of all parts.  The
// section form has three parts (the 32-bit, 16-bit and 8-bit runs of a section); the chunk form
// has one.  The encoders follow the decoders' model schedule step by step, so whatever they
// write decodes to the bytes given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varrow {

// Header limits the decoders accept.
constexpr uint32_t QuillMaxLiteralSymbolLimit = 256;
constexpr uint32_t QuillMaxLengthSymbolLimit = 65;
constexpr uint32_t QuillMaxQuill1Window = 0x3FFFF;
constexpr uint32_t QuillMaxQuill1HighSymbols = 256;
constexpr uint32_t QuillMaxQuill0HighSymbols = 65535;

// One part's parameters; written as three 32-bit words.
struct quill_part_header {
    uint32_t LiteralValueCount = 256;                // 9 bits
    uint32_t WindowSize = 0;                         // 23 bits
    uint32_t LiteralSymbolLimit = 256;               // 9 bits
    uint32_t HighDistanceSymbolLimit = 0;            // distinct high-distance values
    uint8_t LengthSymbolLimit[4] = {65, 65, 65, 65}; // groups 0..3 of the length models
};

// Largest window, full limits.
quill_part_header DefaultQuill1PartHeader();
// A 64 KB window (its high-distance values stay far below 65,535).
quill_part_header DefaultQuill0PartHeader();

// The three header words as the decoder reads them (host order); Kind is a compression_type.
void GetQuillPartHeaderWords(int32_t Kind, const quill_part_header& Header, uint32_t Words[3]);

// One LZ token.  Distance 0 is a literal (Length 1, the byte comes from the data); otherwise a
// match copying Length bytes from Distance bytes back.
struct quill_token {
    uint32_t Length = 1;
    uint32_t Distance = 0;
};

// Match lengths a token can carry: 2..61, 128, 192, 256, 512.
bool IsCodableMatchLength(uint32_t Length);
// Largest codable length not above Length (0 when Length < 2).
uint32_t CodableMatchLengthAtMost(uint32_t Length);

// How one part is to be coded.  Without a token list the encoder picks tokens itself with a
// greedy LZ match finder.
struct quill_part_plan {
    quill_part_header Header;
    const std::vector<quill_token>* Tokens = nullptr;
    bool LiteralsOnly = false; // greedy mode: no matches
};

// What a stream exercised, summed over all models and parts.
struct quill_encode_stats {
    uint64_t Literals = 0;
    uint64_t Matches = 0;
    uint64_t TokenUse[65] = {}; // per token value
    uint32_t LongestMatch = 0;
    uint32_t FarthestMatch = 0; // largest distance
    uint64_t Rebuilds = 0;      // Quill1 table rebuilds
    uint64_t Rescales = 0;      // count halvings
    uint64_t RecentEscapes = 0; // Quill1 escapes to a symbol added since the last rebuild
    uint64_t NewSymbols = 0;    // escapes to a new symbol
    uint64_t ModelsFilled = 0;  // models that reached their symbol limit
    uint64_t SlotsDropped = 0;  // symbols removed by a rescale
};

// Codes Data cut at Stops (cumulative ends, PartCount of them) into a stream with PartCount
// headers.  PartCount 3 is the section form, 1 the chunk form.  BigEndian writes the stream of
// a byte-reversed file.  False (and why in *Error) when Kind is not a compressed kind or a
// planned token or a value cannot be coded under the given headers.
bool QuillEncodeParts(int32_t Kind, bool BigEndian, const uint8_t* Data, const uint32_t* Stops, int PartCount,
                      const quill_part_plan* Plans, std::vector<uint8_t>& Out, std::string* Error = nullptr,
                      quill_encode_stats* Stats = nullptr);

// Whether the section writer writes sections of this compression kind.
bool CanCompressData(int32_t Format);

// The section writer: the stored bytes of a section of ExpandedSize bytes whose runs end at
// First16Bit and First8Bit, given in the file's byte order.  Kind 0 copies; kinds 1 and 2 code
// the three runs with the default headers and greedy tokens.  Any other kind logs
// "Unrecognized compression type %d" and fails; so do runs out of order.
bool CompressData(int32_t Format, bool FileIsByteReversed, uint32_t First16Bit, uint32_t First8Bit,
                  uint32_t ExpandedSize, const void* Bytes, std::vector<uint8_t>& Out);

// The chunk form of the same, one part of Size bytes.
bool CompressDataChunk(int32_t Format, bool FileIsByteReversed, uint32_t Size, const void* Bytes,
                       std::vector<uint8_t>& Out);

// The tokens the greedy finder would pick for one part on its own (no model limits).
std::vector<quill_token> GreedyQuillTokens(const uint8_t* Data, uint32_t Size, uint32_t Window);

} // namespace varrow
