/* The least that a pass over a file can cost: it reads the file in pieces of 64 KiB and looks
 * through each for one byte (a NUL, which a schema does not hold) with memchr. It prints how
 * many pieces held the byte. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { piece_size = 64 * 1024 };

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: memchr_limit FILE\n");
    return 2;
  }
  const int file = open(argv[1], O_RDONLY);
  if (file < 0) {
    fprintf(stderr, "memchr_limit: %s: %s\n", argv[1], strerror(errno));
    return 1;
  }
  static char piece[piece_size];
  unsigned long long found = 0;
  for (;;) {
    const ssize_t got = read(file, piece, sizeof piece);
    if (got < 0) {
      if (errno == EINTR) continue;
      fprintf(stderr, "memchr_limit: %s: %s\n", argv[1], strerror(errno));
      return 1;
    }
    if (got == 0) break;
    if (memchr(piece, '\0', (size_t)got) != NULL) ++found;
  }
  close(file);
  if (printf("%llu\n", found) < 0) return 1;
  return 0;
}
