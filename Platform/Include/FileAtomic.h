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
// the file or its folder could not be flushed, synced or renamed, in which case the
// destination is left as it was and the temporary file is removed.  (EOF also when
// the folder cannot be synced after the rename: the new file is then in place but
// may not survive a power cut.)  Temporary files of the same destination left by
// an earlier save that never finished are removed.  A null stream gives EOF.
int fcloseAtomic(FILE* file);

// Closes the stream and removes the temporary file; the destination is unchanged.
// A null stream is ignored.
void fabortAtomic(FILE* file);

// For tests: replaces the fsync of the destination's folder (given its descriptor;
// returns 0 or -1 as fsync does).  Null puts fsync back.
void fileAtomicSetFolderSync(int (*sync)(int fd));

#endif
