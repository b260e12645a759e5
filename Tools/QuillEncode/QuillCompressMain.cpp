// quillcompress: codes a file as one Quill0 or Quill1 chunk stream.
//   quillcompress [-0|-1] [--big-endian] IN OUT
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowFileLayout.h"

namespace {

// Appends the whole file to bytes in 64 KiB reads; returns false if the file cannot be opened or a
// read error occurs.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Success needs both a full write and a successful fclose, since fclose flushes buffered data.
bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int Usage() {
  std::fprintf(stderr, "usage: quillcompress [-0|-1] [--big-endian] IN OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Quill1 is the default; when both -0 and -1 are given, the last one wins.
  int32_t kind = varrow::Quill1Compression;
  bool bigEndian = false;
  std::vector<const char*> paths;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-0"))
      kind = varrow::Quill0Compression;
    else if (!std::strcmp(argv[i], "-1"))
      kind = varrow::Quill1Compression;
    else if (!std::strcmp(argv[i], "--big-endian"))
      bigEndian = true;
    else if (argv[i][0] == '-')
      return Usage();
    else
      paths.push_back(argv[i]);
  }
  // Exactly two paths must remain, input then output; any other argument starting with '-' has
  // already ended in usage.
  if (paths.size() != 2) return Usage();

  std::vector<uint8_t> in, out;
  // Inputs larger than 0x7FFFFFFF bytes are refused because the size is passed on as uint32_t.
  if (!ReadFile(paths[0], in) || in.size() > 0x7FFFFFFF) {
    std::fprintf(stderr, "quillcompress: cannot read %s\n", paths[0]);
    return 1;
  }
  if (!varrow::CompressDataChunk(kind, bigEndian, uint32_t(in.size()), in.data(), out)) {
    std::fprintf(stderr, "quillcompress: cannot code %s\n", paths[0]);
    return 1;
  }
  if (!WriteFile(paths[1], out)) {
    std::fprintf(stderr, "quillcompress: cannot write %s\n", paths[1]);
    return 1;
  }
  // Reports the input and output sizes on stdout; errors go to stderr with exit code 1, usage
  // errors with exit code 2.
  std::printf("%zu -> %zu bytes\n", in.size(), out.size());
  return 0;
}
