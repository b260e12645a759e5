// varrow_write KIND FIXTURE OUT: writes a fixture file (KIND: le32 be32 le64 be64 old-le old-be
// offset56 foreign; FIXTURE: model or animation).
#include <cstdio>
#include <cstring>

#include "VarrowWriter/VarrowFixtures.h"

int main(int argc, char** argv) {
    using namespace varrow_writer;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s KIND model|animation OUT\n", argv[0]);
        return 2;
    }
    static const char* const names[] = {"le32", "be32", "le64", "be64", "old-le", "old-be", "offset56", "foreign"};
    int kind = -1;
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(argv[1], names[i]) == 0) kind = i;
    if (kind < 0) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    const fixture_kind fixture = std::strcmp(argv[2], "animation") == 0 ? fixture_kind::Animation : fixture_kind::Model;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!WriteFixture(fixture, AllFileKinds[kind], bytes, nullptr, &error) || !WriteBytes(argv[3], bytes)) {
        std::fprintf(stderr, "failed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
