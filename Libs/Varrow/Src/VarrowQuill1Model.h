#pragma once
// Adaptive frequency model of Quill1 streams: an escape slot, counts kept in
// 16 bits, and a cumulative table rebuilt at growing intervals.

#include <cstdint>

namespace varrow {

class Quill1RangeDecoder;

class Quill1Model {
public:
  // 16-bit words of storage a model with the given symbol limit uses.
  static uint32_t StorageWords(uint32_t SymbolLimit) { return 2 * (SymbolLimit + 1) + SymbolLimit + 8; }

  // Opens with value limit V and symbol limit N on StorageWords(N) words.
  void Open(int32_t ValueLimit, uint32_t SymbolLimitN, uint16_t* Storage);

  // Decodes one symbol.  A new symbol's value is read as a uniform value in
  // [0, NewBound) and kept.  False for a stream the model cannot follow.
  bool Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value);

  uint32_t Total = 0;
  uint32_t NextRebuild = 0;
  uint32_t MaxRebuildStep = 0;
  uint32_t RebuildStep = 0;
  uint32_t RescaleLimit = 0;
  uint32_t SymbolCount = 0;
  uint32_t TableSymbolCount = 0;
  uint32_t SymbolLimit = 0;
  uint16_t* Symbols = nullptr; // SymbolLimit + 1
  uint16_t* Counts = nullptr;  // SymbolLimit + 1
  uint16_t* Cum = nullptr;     // SymbolLimit + 8

private:
  bool Rebuild();
};

} // namespace varrow
