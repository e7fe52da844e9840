#pragma once
// Many output files written from many threads, each as safe as OutputFile makes one
// (whole or untouched; durable before it takes the old file's place), but committed in
// groups: one thread takes every file that is ready, makes them all durable with one
// sync of their file system, puts each in its place and syncs each folder once. A
// batch then costs about one disk flush instead of two per file, and the changes to a
// folder come from one thread instead of all of them waiting on its lock.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace forms {

class OutputFile;

class OutputBatch {
 public:
  // `done(index, error)` tells the outcome of each file handed to Write without an
  // exception: error is null once the file is in place, else the FileError; then the
  // old file is as it was. It is called from the committing thread, or from Write's.
  using Done = std::function<void(std::size_t index, std::exception_ptr error)>;

  // At most `mostWaiting` files wait for their commit (each holds a descriptor); Write
  // waits for room beyond that. 0: a quarter of the process's descriptors, 64 to 1,024.
  explicit OutputBatch(Done done, std::size_t mostWaiting = 0);
  // Commits what was written (Finish).
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Opens `path` for output and writes `text`; from any thread. Failures so far throw
  // FileError (Create or Write) and leave the old file as it was.
  void Write(std::size_t index, const std::u16string& path, std::string_view text);

  // Returns once every file written has been committed and reported.
  void Finish();

 private:
  struct Waiting {
    std::size_t index;
    std::unique_ptr<OutputFile> file;
  };
  void Commit(std::vector<Waiting>& group);
  std::size_t LargeGroup() const;
  void Run();

  Done done_;
  std::size_t mostWaiting_;
  std::mutex mutex_;
  std::condition_variable ready_;  // files wait, or the end has come
  std::condition_variable room_;   // a group was taken
  std::vector<Waiting> waiting_;
  bool ending_ = false;
  std::thread committer_;
};

}  // namespace forms
