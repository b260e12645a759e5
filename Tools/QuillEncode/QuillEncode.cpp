/*
 * LZ-encodes data into Quill0 or Quill1 streams. EncodeParts writes three header words per part
 * and then runs one entropy coder over all parts. Each part reopens an LZ layer, Quill0Lz or
 * Quill1Lz, whose adaptive models code one token per step: a literal or match length, coded with a
 * length model chosen by the previous token, then the byte or the split distance. Tokens come from
 * the part's plan or from a greedy hash-chain MatchFinder shared by all parts. Each token is
 * checked with CanLiteral or CanMatch before coding, because a full model can refuse a new value.
 */
#include "QuillEncode.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "QuillCoders.h"

namespace quill {

namespace {

// Match lengths above 61 that still have tokens, namely tokens 61 to 64.
constexpr uint32_t kLongLengths[4] = {128, 192, 256, 512};

// Token of a match length, -1 when no token carries it.
int32_t TokenOfLength(uint32_t length) {
  // Token 0 means a literal; for example length 2 gives token 1, length 61 gives token 60, and
  // length 192 gives token 62.
  if (length >= 2 && length <= 61) return int32_t(length - 1);
  for (int i = 0; i < 4; ++i)
    if (length == kLongLengths[i]) return 61 + i;
  return -1;
}

uint32_t LengthLimitOfModel(const PartHeader& h, uint32_t model) {
  // Length models 0..63 share limits in groups of 16, so model 20 uses entry 1; model 64 uses
  // entry 3 together with models 48..63.
  return h.LengthSymbolLimit[model == 64 ? 3 : model / 16];
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Greedy LZ match finder: hash chains over 3-byte prefixes.
class MatchFinder {
 public:
  MatchFinder(const uint8_t* data, uint32_t size)
      : data_(data), size_(size), head_(1u << kHashBits, kNone), prev_(size, kNone) {}

  void Insert(uint32_t pos) {
    // Positions within two bytes of the end have no full 3-byte prefix to hash.
    if (pos + 2 >= size_) return;
    const uint32_t h = Hash(pos);
    prev_[pos] = head_[h];
    head_[h] = pos;
  }

  // Longest match at pos within maxDist bytes back, at most maxLen long.
  Token Find(uint32_t pos, uint32_t maxDist, uint32_t maxLen) const {
    Token best{0, 0};
    if (maxLen < 3 || maxDist == 0 || pos + 2 >= size_) return best;
    uint32_t cand = head_[Hash(pos)];
    // Chains run from the newest position to older ones, so distances only grow and the walk can
    // stop at the first one past maxDist.
    for (int depth = 0; cand != kNone && depth < kMaxChain; ++depth, cand = prev_[cand]) {
      const uint32_t dist = pos - cand;
      if (dist > maxDist) break;
      // A candidate that differs at the byte just past the current best length cannot be longer,
      // so it is skipped without a full compare.
      if (best.Length > 0 && data_[cand + best.Length] != data_[pos + best.Length]) continue;
      uint32_t len = 0;
      while (len < maxLen && data_[cand + len] == data_[pos + len]) ++len;
      if (len > best.Length) {
        best = Token{len, dist};
        if (len == maxLen) break;
      }
    }
    // Matches shorter than 3 are reported as no match.
    if (best.Length < 3) best = Token{0, 0};
    return best;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr int kHashBits = 16;
  static constexpr int kMaxChain = 48;

  uint32_t Hash(uint32_t pos) const {
    const uint32_t v = data_[pos] | (data_[pos + 1] << 8) | (data_[pos + 2] << 16);
    // Multiplicative hash of the 3-byte prefix, keeping the top 16 bits.
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  const uint8_t* data_;
  uint32_t size_;
  std::vector<uint32_t> head_;
  std::vector<uint32_t> prev_;
};

// Quill1 LZ layer: four literal contexts, a length model per previous token,
// distances split into low (2 bits), mid (8 bits, a model per high value) and
// high parts.
class Quill1Lz {
 public:
  explicit Quill1Lz(RangeEncoder& coder) : coder_(coder) {}

  void Open(const PartHeader& h) {
    L_ = h.LiteralValueCount;
    S_ = h.WindowSize;
    // Alphabet sizes for the three distance parts; small windows shrink them, so S_ 100 gives
    // nLow_ 4, nMid_ 26 and nHigh_ 1.
    nLow_ = S_ < 4 ? S_ + 1 : 4;
    nMid_ = S_ < 1024 ? S_ / 4 + 1 : 256;
    nHigh_ = S_ / 1024 + 1;
    // The literal value limit is the largest value, L_ - 1, or 0 when L_ is 0.
    for (auto& m : literal_) m.Open(L_ == 0 ? 0 : L_ - 1, h.LiteralSymbolLimit);
    // There are 65 length models, one per previous token, each over the 65 tokens.
    for (uint32_t i = 0; i < 65; ++i) length_[i].Open(64, LengthLimitOfModel(h, i));
    // The mid distance model is chosen by the high part, so there is one per high value.
    mid_.assign(nHigh_, Quill1Model());
    for (auto& m : mid_) m.Open(nMid_ - 1, nMid_);
    low_.Open(nLow_ - 1, nLow_);
    high_.Open(nHigh_ - 1, h.HighDistanceSymbolLimit);
    prev_ = 0;
    partPos_ = 0;
  }

  // partPos_ counts the bytes coded in this part, so a distance never reaches back before the part
  // start.
  uint32_t Window() const { return std::min(S_, partPos_); }

  void Collect(EncodeStats& stats) const {
    auto add = [&](const Quill1Model& m) {
      stats.Rebuilds += m.Rebuilds();
      stats.Rescales += m.Rescales();
      stats.RecentEscapes += m.RecentEscapes();
      stats.NewSymbols += m.NewSymbols();
      stats.ModelsFilled += m.Filled();
      stats.SlotsDropped += m.SlotsDropped();
    };
    for (const auto& m : literal_) add(m);
    for (const auto& m : length_) add(m);
    for (const auto& m : mid_) add(m);
    add(low_);
    add(high_);
  }

  bool CanLiteral(uint8_t v, uint32_t sectionOffset) {
    // The literal token 0 must be codable in the current length model, and the byte in its context
    // model; the context is the low two bits of sectionOffset.
    return length_[prev_].CanEncode(0, 65) && literal_[sectionOffset & 3].CanEncode(v, L_);
  }

  bool CanMatch(uint32_t length, uint32_t distance) {
    const int32_t t = TokenOfLength(length);
    const uint32_t m = Window();
    if (t < 0 || distance == 0 || distance > m) return false;
    if (!length_[prev_].CanEncode(uint32_t(t), 65)) return false;
    // For example, distance 3000 gives d 2999, low 3, mid 237 and high 2.
    const uint32_t d = distance - 1, high = d >> 10;
    if (!low_.CanEncode(d & 3, nLow_)) return false;
    // Raw bounds follow the current window, so a new high or mid value past it is refused.
    if (!high_.CanEncode(high, (m >> 10) + 1)) return false;
    return mid_[high].CanEncode((d >> 2) & 255, m < 1024 ? (m >> 2) + 1 : 256);
  }

  void Literal(uint8_t v, uint32_t sectionOffset) {
    Token(0);
    // A true return means the byte was new and follows raw in [0, L_).
    if (literal_[sectionOffset & 3].Encode(coder_, v)) coder_.EncodeValue(v, L_);
    partPos_ += 1;
  }

  void Match(uint32_t length, uint32_t distance) {
    Token(uint32_t(TokenOfLength(length)));
    const uint32_t m = Window();
    const uint32_t d = distance - 1, low = d & 3, mid = (d >> 2) & 255, high = d >> 10;
    // Codes low, then high, then mid; high must come before mid because it selects the mid model.
    if (low_.Encode(coder_, low)) coder_.EncodeValue(low, nLow_);
    if (high_.Encode(coder_, high)) coder_.EncodeValue(high, (m >> 10) + 1);
    if (mid_[high].Encode(coder_, mid)) coder_.EncodeValue(mid, m < 1024 ? (m >> 2) + 1 : 256);
    partPos_ += length;
  }

 private:
  void Token(uint32_t t) {
    // The previous token selects the length model, and the new token becomes the context for the
    // next one.
    if (length_[prev_].Encode(coder_, t)) coder_.EncodeValue(t, 65);
    prev_ = t;
  }

  RangeEncoder& coder_;
  Quill1Model literal_[4];
  Quill1Model length_[65];
  std::vector<Quill1Model> mid_;
  Quill1Model low_, high_;
  uint32_t prev_ = 0, partPos_ = 0;
  uint32_t L_ = 0, S_ = 0, nLow_ = 0, nMid_ = 0, nHigh_ = 0;
};

// Quill0 LZ layer: one literal model, a length model per previous token,
// distances split into low (2 bits) and high parts.
class Quill0Lz {
 public:
  explicit Quill0Lz(ArithEncoder& coder) : coder_(coder) {}

  void Open(const PartHeader& h) {
    L_ = h.LiteralValueCount;
    S_ = h.WindowSize;
    nLow_ = S_ < 4 ? S_ : 4;
    // Quill0Model::Open takes the symbol limit first and the value count second, the opposite
    // order to Quill1Model::Open.
    literal_.Open(h.LiteralSymbolLimit, std::max<uint32_t>(L_, 1));
    for (uint32_t i = 0; i < 65; ++i) length_[i].Open(LengthLimitOfModel(h, i), 65);
    low_.Open(nLow_, std::max<uint32_t>(nLow_, 1));
    // The high value count is capped at 0x10000 to match the 16-bit symbol entries.
    high_.Open(h.HighDistanceSymbolLimit, std::min<uint32_t>((S_ >> 2) + 1, 0x10000));
    prev_ = 0;
    partPos_ = 0;
  }

  uint32_t Window() const { return std::min(S_, partPos_); }

  void Collect(EncodeStats& stats) const {
    auto add = [&](const Quill0Model& m) {
      stats.Rescales += m.Rescales();
      stats.NewSymbols += m.NewSymbols();
      stats.ModelsFilled += m.Filled();
      stats.SlotsDropped += m.SlotsDropped();
    };
    add(literal_);
    for (const auto& m : length_) add(m);
    add(low_);
    add(high_);
  }

  bool CanLiteral(uint8_t v, uint32_t) {
    return length_[prev_].CanEncode(0, 65) && literal_.CanEncode(v, L_);
  }

  bool CanMatch(uint32_t length, uint32_t distance) {
    const int32_t t = TokenOfLength(length);
    const uint32_t m = Window();
    if (t < 0 || distance == 0 || distance > m) return false;
    if (!length_[prev_].CanEncode(uint32_t(t), 65)) return false;
    const uint32_t d = distance - 1;
    // Quill0 splits d into the low two bits and everything above them.
    return low_.CanEncode(d & 3, nLow_) && high_.CanEncode(d >> 2, (m >> 2) + 1);
  }

  void Literal(uint8_t v, uint32_t) {
    Token(0);
    if (literal_.Encode(coder_, v)) coder_.EncodeValue(v, L_);
    partPos_ += 1;
  }

  void Match(uint32_t length, uint32_t distance) {
    Token(uint32_t(TokenOfLength(length)));
    const uint32_t m = Window();
    const uint32_t d = distance - 1, low = d & 3, high = d >> 2;
    if (low_.Encode(coder_, low)) coder_.EncodeValue(low, nLow_);
    if (high_.Encode(coder_, high)) coder_.EncodeValue(high, (m >> 2) + 1);
    partPos_ += length;
  }

 private:
  void Token(uint32_t t) {
    if (length_[prev_].Encode(coder_, t)) coder_.EncodeValue(t, 65);
    prev_ = t;
  }

  ArithEncoder& coder_;
  Quill0Model literal_;
  Quill0Model length_[65];
  Quill0Model low_, high_;
  uint32_t prev_ = 0, partPos_ = 0;
  uint32_t L_ = 0, S_ = 0, nLow_ = 0;
};

// Codes one part [start, end) of data, following the plan's tokens or
// choosing them greedily.
void Count(EncodeStats* stats, uint32_t length, uint32_t distance) {
  // Statistics are optional; a distance of 0 marks a literal.
  if (!stats) return;
  if (distance == 0) {
    ++stats->Literals;
    ++stats->TokenUse[0];
    return;
  }
  ++stats->Matches;
  ++stats->TokenUse[TokenOfLength(length)];
  stats->LongestMatch = std::max(stats->LongestMatch, length);
  stats->FarthestMatch = std::max(stats->FarthestMatch, distance);
}

template <class Lz>
bool EncodePart(Lz& lz, const uint8_t* data, uint32_t start, uint32_t end, const PartPlan& plan,
                MatchFinder& finder, int partIndex, std::string* error, EncodeStats* stats) {
  const std::string where = "part " + std::to_string(partIndex) + ": ";
  uint32_t pos = start;
  if (plan.Tokens) {
    size_t index = 0;
    for (const Token& t : *plan.Tokens) {
      const std::string at = where + "token " + std::to_string(index++) + ": ";
      if (t.Distance == 0) {
        // A planned literal must have length 1 and lie inside the part.
        if (t.Length != 1 || pos >= end) return SetError(error, at + "literal out of place"), false;
        if (!lz.CanLiteral(data[pos], pos)) return SetError(error, at + "literal cannot be coded"), false;
        lz.Literal(data[pos], pos);
        Count(stats, 1, 0);
        pos += 1;
        continue;
      }
      // A planned match must end inside the part and copy only bytes from inside it.
      if (t.Length > end - pos || t.Distance > pos - start)
        return SetError(error, at + "match leaves the part"), false;
      // Each planned match is compared against the data, so a plan cannot code bytes that differ
      // from the input.
      for (uint32_t i = 0; i < t.Length; ++i)
        if (data[pos + i] != data[pos + i - t.Distance])
          return SetError(error, at + "match does not repeat the data"), false;
      if (!lz.CanMatch(t.Length, t.Distance)) return SetError(error, at + "match cannot be coded"), false;
      lz.Match(t.Length, t.Distance);
      Count(stats, t.Length, t.Distance);
      pos += t.Length;
    }
    // The tokens must end exactly at the part end.
    if (pos != end) return SetError(error, where + "tokens do not cover the part"), false;
    return true;
  }

  while (pos < end) {
    Token best{0, 0};
    // The greedy search is limited to the current window and to 512 bytes, the longest token
    // length.
    if (!plan.LiteralsOnly) best = finder.Find(pos, lz.Window(), std::min<uint32_t>(end - pos, 512));
    // The found length is rounded down to a codable one and shortened until the models accept it;
    // for example 300 becomes 256, then 192 if refused, then 128.
    uint32_t length = CodableLengthAtMost(best.Length);
    while (length >= 3 && !lz.CanMatch(length, best.Distance)) length = CodableLengthAtMost(length - 1);
    if (length >= 3) {
      lz.Match(length, best.Distance);
      Count(stats, length, best.Distance);
    } else {
      if (!lz.CanLiteral(data[pos], pos))
        return SetError(error, where + "byte at " + std::to_string(pos) + " cannot be coded"), false;
      lz.Literal(data[pos], pos);
      Count(stats, 1, 0);
      length = 1;
    }
    // Every coded position is added to the finder, so later searches can match it.
    for (uint32_t i = 0; i < length; ++i) finder.Insert(pos + i);
    pos += length;
  }
  return true;
}

void PutWord(std::vector<uint8_t>& out, uint32_t w, bool bigEndian) {
  // Writes w as four bytes, most significant first when bigEndian, otherwise least significant
  // first.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

}  // namespace

PartHeader DefaultQuill1Header() {
  PartHeader h;
  h.WindowSize = MaxQuill1Window;
  // The high distance alphabet has one value per 1024 bytes of window, plus one.
  h.HighDistanceSymbolLimit = MaxQuill1Window / 1024 + 1;
  return h;
}

PartHeader DefaultQuill0Header() {
  PartHeader h;
  h.WindowSize = 0xFFFF;
  h.HighDistanceSymbolLimit = (0xFFFF >> 2) + 1;
  return h;
}

void PartHeaderWords(int32_t kind, const PartHeader& h, uint32_t words[3]) {
  // Word 0 holds LiteralValueCount in bits 0-8 and WindowSize from bit 9. Word 1 holds
  // HighDistanceSymbolLimit from bit 19, minus one, for Quill1, or from bit 9 for Quill0. Word 2
  // packs the four length limits, one per byte, with entry 0 in the top byte.
  words[0] = (h.LiteralValueCount & 0x1FF) | (h.WindowSize << 9);
  if (kind == KindQuill1)
    words[1] = (h.LiteralSymbolLimit & 0x1FF) | ((h.HighDistanceSymbolLimit - 1) << 19);
  else
    words[1] = (h.LiteralSymbolLimit & 0x1FF) | (h.HighDistanceSymbolLimit << 9);
  words[2] = (uint32_t(h.LengthSymbolLimit[0]) << 24) | (uint32_t(h.LengthSymbolLimit[1]) << 16) |
             (uint32_t(h.LengthSymbolLimit[2]) << 8) | h.LengthSymbolLimit[3];
}

bool IsCodableLength(uint32_t length) { return TokenOfLength(length) >= 0; }

uint32_t CodableLengthAtMost(uint32_t length) {
  // Rounds down to the nearest token length: below 2 gives 0, 100 gives 61, 200 gives 192, 1000
  // gives 512.
  if (length < 2) return 0;
  for (int i = 3; i >= 0; --i)
    if (length >= kLongLengths[i]) return kLongLengths[i];
  return std::min<uint32_t>(length, 61);
}

bool EncodeParts(int32_t kind, bool bigEndian, const uint8_t* data, const uint32_t* stops,
                 int partCount, const PartPlan* plans, std::vector<uint8_t>& out,
                 std::string* error, EncodeStats* stats) {
  out.clear();
  if (kind != KindQuill0 && kind != KindQuill1) return SetError(error, "unknown kind"), false;
  if (partCount < 1) return SetError(error, "no parts"), false;
  for (int i = 0; i < partCount; ++i)
    if (stops[i] < (i ? stops[i - 1] : 0)) return SetError(error, "stops go backwards"), false;
  const uint32_t size = stops[partCount - 1];

  for (int i = 0; i < partCount; ++i) {
    uint32_t words[3];
    PartHeaderWords(kind, plans[i].Header, words);
    for (uint32_t w : words) PutWord(out, w, bigEndian);
  }

  // One finder spans all parts, and each part's Window keeps matches inside that part.
  MatchFinder finder(data, size);
  uint32_t start = 0;
  if (kind == KindQuill1) {
    // The range coder appends to out after the header words; out is cleared on any failure.
    RangeEncoder coder(out);
    auto lz = std::make_unique<Quill1Lz>(coder);
    for (int i = 0; i < partCount; ++i) {
      lz->Open(plans[i].Header);
      // Models are reopened for each part, but the coder's state runs on across parts.
      if (!EncodePart(*lz, data, start, stops[i], plans[i], finder, i, error, stats)) return out.clear(), false;
      if (stats) lz->Collect(*stats);
      start = stops[i];
    }
    coder.Finish();
  } else {
    ArithEncoder coder;
    auto lz = std::make_unique<Quill0Lz>(coder);
    for (int i = 0; i < partCount; ++i) {
      lz->Open(plans[i].Header);
      if (!EncodePart(*lz, data, start, stops[i], plans[i], finder, i, error, stats)) return out.clear(), false;
      if (stats) lz->Collect(*stats);
      start = stops[i];
    }
    coder.Finish();
    // Quill0 produces 32-bit words, which are appended only after Finish, behind the headers.
    for (uint32_t w : coder.Words()) PutWord(out, w, bigEndian);
  }
  return true;
}

bool CompressSection(int32_t kind, bool bigEndian, const uint8_t* data, uint32_t first16Bit,
                     uint32_t first8Bit, uint32_t expandedSize, std::vector<uint8_t>& out,
                     std::string* error) {
  if (kind == KindNone) {
    // KindNone stores the bytes uncoded.
    out.assign(data, data + expandedSize);
    return true;
  }
  const PartHeader h = kind == KindQuill0 ? DefaultQuill0Header() : DefaultQuill1Header();
  // Three greedy parts with the default header: [0, first16Bit), [first16Bit, first8Bit) and
  // [first8Bit, expandedSize).
  const PartPlan plans[3] = {{h, nullptr, false}, {h, nullptr, false}, {h, nullptr, false}};
  const uint32_t stops[3] = {first16Bit, first8Bit, expandedSize};
  return EncodeParts(kind, bigEndian, data, stops, 3, plans, out, error);
}

bool CompressWriterSection(uint32_t kind, bool bigEndian, const uint8_t* in, size_t size,
                           uint32_t first16Bit, uint32_t first8Bit, std::vector<uint8_t>& out) {
  // The part boundaries and the size are checked before the size is narrowed to uint32_t.
  if (size > 0x7FFFFFFF || first16Bit > first8Bit || first8Bit > size) return false;
  return CompressSection(int32_t(kind), bigEndian, in, first16Bit, first8Bit, uint32_t(size), out);
}

bool CompressChunk(int32_t kind, bool bigEndian, const uint8_t* data, uint32_t size,
                   std::vector<uint8_t>& out, std::string* error) {
  if (kind == KindNone) {
    out.assign(data, data + size);
    return true;
  }
  const PartPlan plan{kind == KindQuill0 ? DefaultQuill0Header() : DefaultQuill1Header(), nullptr, false};
  // A single part whose only stop is size.
  return EncodeParts(kind, bigEndian, data, &size, 1, &plan, out, error);
}

std::vector<Token> GreedyTokens(const uint8_t* data, uint32_t size, uint32_t window) {
  std::vector<Token> tokens;
  MatchFinder finder(data, size);
  for (uint32_t pos = 0; pos < size;) {
    // Applies the same greedy rule as EncodePart but with no model checks; a byte with no match of
    // length 3 or more becomes the literal {1, 0}.
    const Token best = finder.Find(pos, std::min(window, pos), std::min<uint32_t>(size - pos, 512));
    const uint32_t length = CodableLengthAtMost(best.Length);
    const Token t = length >= 3 ? Token{length, best.Distance} : Token{1, 0};
    tokens.push_back(t);
    for (uint32_t i = 0; i < t.Length; ++i) finder.Insert(pos + i);
    pos += t.Length;
  }
  return tokens;
}

}  // namespace quill
