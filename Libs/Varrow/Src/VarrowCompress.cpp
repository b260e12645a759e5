// The section writer: Quill0 and Quill1 streams of a section's runs or of one chunk.
#include "Varrow/VarrowCompress.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Varrow/VarrowFileLayout.h"
#include "VarrowLog.h"
#include "VarrowQuill0ArithEncoder.h"
#include "VarrowQuill0LzEncoder.h"
#include "VarrowQuill1Lz.h"
#include "VarrowQuill1LzEncoder.h"
#include "VarrowQuill1RangeEncoder.h"
#include "VarrowQuillMatchFinder.h"

namespace varrow {

namespace {

// Returns false so callers can write return SetError(...). Error may be null, in which case the
// text is dropped.
bool SetError(std::string* Error, const std::string& Text)
{
    if (Error) *Error = Text;
    return false;
}

// Distance 0 marks a literal, counted in TokenUse[0]; matches are counted by the token their
// length maps to.
void Count(quill_encode_stats* Stats, uint32_t Length, uint32_t Distance)
{
    if (!Stats) return;
    if (Distance == 0) {
        ++Stats->Literals;
        ++Stats->TokenUse[0];
        return;
    }
    ++Stats->Matches;
    ++Stats->TokenUse[QuillTokenOfLength(Length)];
    Stats->LongestMatch = std::max(Stats->LongestMatch, Length);
    Stats->FarthestMatch = std::max(Stats->FarthestMatch, Distance);
}

// Codes one part [Start, End) of Data, following the plan's tokens or choosing them greedily.
template <class Lz>
bool EncodePart(Lz& Coder, const uint8_t* Data, uint32_t Start, uint32_t End, const quill_part_plan& Plan,
                QuillMatchFinder& Finder, int PartIndex, std::string* Error, quill_encode_stats* Stats)
{
    const std::string Where = "part " + std::to_string(PartIndex) + ": ";
    uint32_t Position = Start;
    // Each planned token is checked before it is coded. A literal must be one byte inside the
    // part. A match may neither run past End nor reach back before Start, so no match ever spans
    // two parts.
    if (Plan.Tokens) {
        size_t Index = 0;
        for (const quill_token& T : *Plan.Tokens) {
            const std::string At = Where + "token " + std::to_string(Index++) + ": ";
            if (T.Distance == 0) {
                if (T.Length != 1 || Position >= End) return SetError(Error, At + "literal out of place");
                if (!Coder.CanLiteral(Data[Position], Position)) return SetError(Error, At + "literal cannot be coded");
                Coder.Literal(Data[Position], Position);
                Count(Stats, 1, 0);
                Position += 1;
                continue;
            }
            // Written as T.Length > End - Position rather than Position + T.Length > End, which
            // avoids unsigned overflow; earlier tokens keep Position <= End.
            if (T.Length > End - Position || T.Distance > Position - Start)
                return SetError(Error, At + "match leaves the part");
            // The byte-by-byte comparison allows overlapping matches: Distance 1 with Length 5
            // repeats one byte five times.
            for (uint32_t i = 0; i < T.Length; ++i)
                if (Data[Position + i] != Data[Position + i - T.Distance])
                    return SetError(Error, At + "match does not repeat the data");
            if (!Coder.CanMatch(T.Length, T.Distance)) return SetError(Error, At + "match cannot be coded");
            Coder.Match(T.Length, T.Distance);
            Count(Stats, T.Length, T.Distance);
            Position += T.Length;
        }
        // The tokens must end exactly at End; a plan that stops short is rejected.
        if (Position != End) return SetError(Error, Where + "tokens do not cover the part");
        return true;
    }

    while (Position < End) {
        quill_token Best{0, 0};
        // The greedy search looks back at most the coder's window and ahead at most 512 bytes, and
        // never past the part's end.
        if (!Plan.LiteralsOnly) Best = Finder.Find(Position, Coder.Window(), std::min<uint32_t>(End - Position, 512));
        // The length is lowered to a codable length and lowered again while the coder refuses it.
        // Anything below 3 falls back to a literal.
        uint32_t Length = CodableMatchLengthAtMost(Best.Length);
        while (Length >= 3 && !Coder.CanMatch(Length, Best.Distance)) Length = CodableMatchLengthAtMost(Length - 1);
        if (Length >= 3) {
            Coder.Match(Length, Best.Distance);
            Count(Stats, Length, Best.Distance);
        } else {
            if (!Coder.CanLiteral(Data[Position], Position))
                return SetError(Error, Where + "byte at " + std::to_string(Position) + " cannot be coded");
            Coder.Literal(Data[Position], Position);
            Count(Stats, 1, 0);
            Length = 1;
        }
        // Every coded position, the inside of a match included, goes into the finder so later
        // searches can reach it.
        for (uint32_t i = 0; i < Length; ++i) Finder.Insert(Position + i);
        Position += Length;
    }
    return true;
}

// The parts of one stream through one coder and its LZ layer.
template <class Lz, class Coder>
bool EncodeAllParts(Coder& Entropy, const uint8_t* Data, const uint32_t* Stops, int PartCount,
                    const quill_part_plan* Plans, std::string* Error, quill_encode_stats* Stats)
{
    // One match finder covers the whole stream, up to the last stop, and is shared by all parts.
    // One LZ layer sits on the single entropy coder, and each part opens with its own header.
    QuillMatchFinder Finder(Data, Stops[PartCount - 1]);
    auto Layer = std::make_unique<Lz>(Entropy);
    uint32_t Start = 0;
    for (int i = 0; i < PartCount; ++i) {
        Layer->Open(Plans[i].Header);
        if (!EncodePart(*Layer, Data, Start, Stops[i], Plans[i], Finder, i, Error, Stats)) return false;
        if (Stats) Layer->Collect(*Stats);
        Start = Stops[i];
    }
    // The coder is finished once after all parts, and only then is Failed consulted.
    Entropy.Finish();
    if (Entropy.Failed()) return SetError(Error, "the coder was asked a step its models cannot take");
    return true;
}

// memcpy stores the word in host byte order; with BigEndian the word is byte-reversed first.
void PutWord(std::vector<uint8_t>& Out, uint32_t W, bool BigEndian)
{
    if (BigEndian) W = Reverse32(W);
    const size_t At = Out.size();
    Out.resize(At + 4);
    std::memcpy(Out.data() + At, &W, 4);
}

// Bad stops (descending, or above 0x7FFFFFFF) or null Bytes with a nonzero size fail silently;
// only an unknown format is logged. NoCompression copies the bytes as they are. Plans has three
// entries, enough for both callers (3 parts or 1), and each plan has no tokens and is not
// literals-only, so every part is coded greedily.
bool CompressStream(int32_t Format, bool FileIsByteReversed, const void* Bytes, const uint32_t* Stops, int PartCount,
                    std::vector<uint8_t>& Out)
{
    Out.clear();
    if (!CanCompressData(Format)) {
        Log(ErrorLogMessage, "Unrecognized compression type %d", int(Format));
        return false;
    }
    for (int i = 0; i < PartCount; ++i)
        if (Stops[i] < (i ? Stops[i - 1] : 0) || Stops[i] > 0x7FFFFFFFu) return false;
    const uint32_t Size = Stops[PartCount - 1];
    if (Size > 0 && !Bytes) return false;
    const uint8_t* Data = static_cast<const uint8_t*>(Bytes);
    if (Format == NoCompression) {
        if (Size) Out.assign(Data, Data + Size);
        return true;
    }
    const quill_part_header Header =
        Format == Quill0Compression ? DefaultQuill0PartHeader() : DefaultQuill1PartHeader();
    const quill_part_plan Plans[3] = {{Header, nullptr, false}, {Header, nullptr, false}, {Header, nullptr, false}};
    return QuillEncodeParts(Format, FileIsByteReversed, Data, Stops, PartCount, Plans, Out);
}

} // namespace

// Fields not set here keep quill_part_header's own defaults.
quill_part_header DefaultQuill1PartHeader()
{
    quill_part_header H;
    H.WindowSize = QuillMaxQuill1Window;
    H.HighDistanceSymbolLimit = QuillMaxQuill1Window / 1024 + 1;
    return H;
}

quill_part_header DefaultQuill0PartHeader()
{
    quill_part_header H;
    H.WindowSize = 0xFFFF;
    // (0xFFFF >> 2) + 1 gives 16384.
    H.HighDistanceSymbolLimit = (0xFFFF >> 2) + 1;
    return H;
}

// Word 0 holds LiteralValueCount in its low 9 bits and WindowSize from bit 9. In word 1, Quill1
// stores HighDistanceSymbolLimit - 1 from bit 19 and Quill0 stores the limit itself from bit 9;
// the default Quill0 header gives 16384 << 9 there. Word 2 packs the four length limits one byte
// each, with [0] in the top byte.
void GetQuillPartHeaderWords(int32_t Kind, const quill_part_header& H, uint32_t Words[3])
{
    Words[0] = (H.LiteralValueCount & 0x1FF) | (H.WindowSize << 9);
    if (Kind == Quill1Compression)
        Words[1] = (H.LiteralSymbolLimit & 0x1FF) | ((H.HighDistanceSymbolLimit - 1) << 19);
    else
        Words[1] = (H.LiteralSymbolLimit & 0x1FF) | (H.HighDistanceSymbolLimit << 9);
    Words[2] = (uint32_t(H.LengthSymbolLimit[0]) << 24) | (uint32_t(H.LengthSymbolLimit[1]) << 16) |
               (uint32_t(H.LengthSymbolLimit[2]) << 8) | H.LengthSymbolLimit[3];
}

bool IsCodableMatchLength(uint32_t Length)
{
    return QuillTokenOfLength(Length) >= 0;
}

// Below 2 the result is 0. Tokens 64 down to 61 are tried in turn, and the first whose length fits
// is returned. Otherwise the length is capped at 61. Callers treat any result below 3 as a
// literal.
uint32_t CodableMatchLengthAtMost(uint32_t Length)
{
    if (Length < 2) return 0;
    for (int32_t Token = 64; Token >= 61; --Token)
        if (Length >= QuillMatchLength(uint32_t(Token))) return QuillMatchLength(uint32_t(Token));
    return std::min<uint32_t>(Length, 61);
}

// Out holds three header words per part, in part order, before any coded bytes. Quill1's range
// encoder appends straight after them. Quill0's arithmetic coder gathers words that are appended
// only on success. On any failure Out is left empty.
bool QuillEncodeParts(int32_t Kind, bool BigEndian, const uint8_t* Data, const uint32_t* Stops, int PartCount,
                      const quill_part_plan* Plans, std::vector<uint8_t>& Out, std::string* Error,
                      quill_encode_stats* Stats)
{
    Out.clear();
    if (Kind != Quill0Compression && Kind != Quill1Compression) return SetError(Error, "unknown kind");
    if (PartCount < 1) return SetError(Error, "no parts");
    for (int i = 0; i < PartCount; ++i)
        if (Stops[i] < (i ? Stops[i - 1] : 0)) return SetError(Error, "stops go backwards");

    for (int i = 0; i < PartCount; ++i) {
        uint32_t Words[3];
        GetQuillPartHeaderWords(Kind, Plans[i].Header, Words);
        for (uint32_t W : Words) PutWord(Out, W, BigEndian);
    }
    bool Ok;
    if (Kind == Quill1Compression) {
        // The range coder's bytes need no reversal: only the headers are words.
        Quill1RangeEncoder Coder(Out);
        Ok = EncodeAllParts<Quill1LzEncoder>(Coder, Data, Stops, PartCount, Plans, Error, Stats);
    } else {
        Quill0ArithEncoder Coder;
        Ok = EncodeAllParts<Quill0LzEncoder>(Coder, Data, Stops, PartCount, Plans, Error, Stats);
        if (Ok)
            for (uint32_t W : Coder.Words()) PutWord(Out, W, BigEndian);
    }
    if (!Ok) Out.clear();
    return Ok;
}

bool CanCompressData(int32_t Format)
{
    return Format == NoCompression || Format == Quill0Compression || Format == Quill1Compression;
}

bool CompressData(int32_t Format, bool FileIsByteReversed, uint32_t First16Bit, uint32_t First8Bit,
                  uint32_t ExpandedSize, const void* Bytes, std::vector<uint8_t>& Out)
{
    // Three parts: [0, First16Bit), [First16Bit, First8Bit) and [First8Bit, ExpandedSize).
    const uint32_t Stops[3] = {First16Bit, First8Bit, ExpandedSize};
    return CompressStream(Format, FileIsByteReversed, Bytes, Stops, 3, Out);
}

bool CompressDataChunk(int32_t Format, bool FileIsByteReversed, uint32_t Size, const void* Bytes,
                       std::vector<uint8_t>& Out)
{
    return CompressStream(Format, FileIsByteReversed, Bytes, &Size, 1, Out);
}

// The same greedy choice as EncodePart, with no coder constraints. The window is capped at
// Position so no match reaches before byte 0. The tokens cover exactly Size bytes.
std::vector<quill_token> GreedyQuillTokens(const uint8_t* Data, uint32_t Size, uint32_t Window)
{
    std::vector<quill_token> Tokens;
    QuillMatchFinder Finder(Data, Size);
    for (uint32_t Position = 0; Position < Size;) {
        const quill_token Best =
            Finder.Find(Position, std::min(Window, Position), std::min<uint32_t>(Size - Position, 512));
        const uint32_t Length = CodableMatchLengthAtMost(Best.Length);
        const quill_token T = Length >= 3 ? quill_token{Length, Best.Distance} : quill_token{1, 0};
        Tokens.push_back(T);
        for (uint32_t i = 0; i < T.Length; ++i) Finder.Insert(Position + i);
        Position += T.Length;
    }
    return Tokens;
}

} // namespace varrow
