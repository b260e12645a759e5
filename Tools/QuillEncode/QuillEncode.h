#pragma once
// Test encoders for model-file section streams: Quill0 (bit-serial arithmetic
// coder over 32-bit words, bucketed models) and Quill1 (byte-wise range coder,
// escape models with a rebuilt cumulative table).  Both put an LZ layer on top.
//
// A stream is one 12-byte part header per part followed by the coded tokens of
// all parts.  The section form has three parts (the 32-bit, 16-bit and 8-bit
// runs of a section); the chunk form has one.  The encoders mirror the
// decoders' model schedule step by step, so any output they produce decodes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// Values of a section's compression field.
enum : int32_t {
  KindNone = 0,
  KindQuill0 = 1,
  KindQuill1 = 2,
};

// Header limits the decoders accept.
constexpr uint32_t MaxLiteralSymbolLimit = 256;
constexpr uint32_t MaxLengthSymbolLimit = 65;
constexpr uint32_t MaxQuill1Window = 0x3FFFF;
constexpr uint32_t MaxQuill1HighSymbols = 256;
constexpr uint32_t MaxQuill0HighSymbols = 65535;

// One part's parameters; serialised into three 32-bit words.
struct PartHeader {
  uint32_t LiteralValueCount = 256;       // 9 bits
  uint32_t WindowSize = 0;                // 23 bits
  uint32_t LiteralSymbolLimit = 256;      // 9 bits
  uint32_t HighDistanceSymbolLimit = 0;   // distinct high-distance values
  uint8_t LengthSymbolLimit[4] = {65, 65, 65, 65};  // groups 0..3 of the length models
};

// Largest window, full limits.
PartHeader DefaultQuill1Header();
// A 64 KB window (its high-distance values stay far below 65,535).
PartHeader DefaultQuill0Header();

// The three header words as the decoder reads them (host order).
void PartHeaderWords(int32_t kind, const PartHeader& header, uint32_t words[3]);

// One LZ token.  Distance 0 is a literal (Length 1, the byte comes from the
// data); otherwise a match copying Length bytes from Distance bytes back.
struct Token {
  uint32_t Length = 1;
  uint32_t Distance = 0;
};

// Match lengths a token can carry: 2..61, 128, 192, 256, 512.
bool IsCodableLength(uint32_t length);
// Largest codable length not above `length` (0 when `length` < 2).
uint32_t CodableLengthAtMost(uint32_t length);

// How one part is to be coded.  Without a token list the encoder picks
// tokens itself with a greedy LZ match finder.
struct PartPlan {
  PartHeader Header;
  const std::vector<Token>* Tokens = nullptr;
  bool LiteralsOnly = false;  // greedy mode: no matches
};

// What a stream exercised, summed over all models and parts.
struct EncodeStats {
  uint64_t Literals = 0;
  uint64_t Matches = 0;
  uint64_t TokenUse[65] = {};      // per token value
  uint32_t LongestMatch = 0;
  uint32_t FarthestMatch = 0;      // largest distance
  uint64_t Rebuilds = 0;           // Quill1 table rebuilds
  uint64_t Rescales = 0;           // count halvings
  uint64_t RecentEscapes = 0;      // Quill1 escapes to a symbol added since the last rebuild
  uint64_t NewSymbols = 0;         // escapes to a new symbol
  uint64_t ModelsFilled = 0;       // models that reached their symbol limit
  uint64_t SlotsDropped = 0;       // symbols removed by a rescale
};

// Encodes `data` cut at `stops` (cumulative ends, partCount of them) into a
// stream with partCount headers.  partCount 3 is the section form, 1 the chunk
// form.  bigEndian writes the stream of a byte-reversed file.  Returns false
// (and says why in *error) when a planned token or a value cannot be coded
// under the given headers.
bool EncodeParts(int32_t kind, bool bigEndian, const uint8_t* data, const uint32_t* stops,
                 int partCount, const PartPlan* plans, std::vector<uint8_t>& out,
                 std::string* error = nullptr, EncodeStats* stats = nullptr);

// Section form with default headers and greedy tokens.  Kind 0 copies.
bool CompressSection(int32_t kind, bool bigEndian, const uint8_t* data, uint32_t first16Bit,
                     uint32_t first8Bit, uint32_t expandedSize, std::vector<uint8_t>& out,
                     std::string* error = nullptr);

// The same with the model writer's compressor signature (assignable to its
// section_compressor): kind 0 copies, 1 and 2 code the section's three runs.
bool CompressWriterSection(uint32_t kind, bool bigEndian, const uint8_t* in, size_t size,
                           uint32_t first16Bit, uint32_t first8Bit, std::vector<uint8_t>& out);

// Chunk form with a default header and greedy tokens.  Kind 0 copies.
bool CompressChunk(int32_t kind, bool bigEndian, const uint8_t* data, uint32_t size,
                   std::vector<uint8_t>& out, std::string* error = nullptr);

// The tokens the greedy finder would pick for one part on its own (no model
// limits), for inspecting test data.
std::vector<Token> GreedyTokens(const uint8_t* data, uint32_t size, uint32_t window);

}  // namespace quill
