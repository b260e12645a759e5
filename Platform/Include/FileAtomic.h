#ifndef PLATFORM_FILEATOMIC_H
#define PLATFORM_FILEATOMIC_H

#include <cstdio>

// Atomic replacement of a file.
//
// fopenAtomic opens a temporary file in the destination's folder; the destination
// itself is not touched.  fcloseAtomic flushes the temporary file to disk and renames
// it over the destination, so readers see either the old file whole or the new one
// whole.  fabortAtomic throws the temporary file away and leaves the old file as it
// was.  Every stream from fopenAtomic must end in exactly one of the two.
//
// Only write modes make sense ("wb", "w"); a read mode is refused with null.
// Safe to use from several threads at once (each stream from one thread).

// Null when the temporary file cannot be created (errno says why).
FILE* fopenAtomic(const char* path, const char* mode);

// Commits the replacement.  0 on success; EOF when a write to the stream failed or
// the file could not be flushed, synced or renamed, in which case the destination
// is left as it was and the temporary file is removed.  A null stream gives EOF.
int fcloseAtomic(FILE* file);

// Closes the stream and removes the temporary file; the destination is unchanged.
// A null stream is ignored.
void fabortAtomic(FILE* file);

#endif
