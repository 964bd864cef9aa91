// The reference of the WIN.INI benchmark: the least a safe rewrite of a
// file costs, one process that copies the file to a new file beside it,
// syncs the copy and renames it over the file, keeping its mode. It copies
// as the program does, in the kernel where it can.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: copy_fsync_rename <file>\n");
    return 2;
  }
  const std::string path = argv[1];
  const size_t slash = path.rfind('/');
  const std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                           ".copy-" + std::to_string(getpid()) + ".new";
  int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in < 0 || fstat(in, &st) != 0) return 1;
  int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) return 1;
  off_t left = st.st_size;
  std::vector<char> buffer;
  while (left > 0) {
    ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // No copy in the kernel here: through a buffer.
      buffer.resize(1 << 16);
      n = read(in, buffer.data(), buffer.size());
      if (n <= 0 || write(out, buffer.data(), static_cast<size_t>(n)) != n) return 1;
    }
    left -= n;
  }
  if (fsync(out) != 0 || close(out) != 0 || rename(temp.c_str(), path.c_str()) != 0) return 1;
  close(in);
  return 0;
}
