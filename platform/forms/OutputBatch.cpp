#include "platform/forms/OutputBatch.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <set>
#include <system_error>

#include "platform/forms/FileError.h"
#include "platform/forms/FileSeam.h"
#include "platform/forms/OutputFile.h"
#include "platform/forms/Utf8.h"

namespace forms {
namespace {

constexpr std::chrono::milliseconds kGather{10};
constexpr std::size_t kLargeGroup = 64;

// Room for waiting files: a quarter of the descriptors the process may hold.
std::size_t Room() {
  struct ::rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return std::clamp<std::size_t>(limit.rlim_cur / 4, 64, 1024);
}

// Runs `step(i)` for i in [0, count) on up to eight threads: putting a file in place,
// closing it and giving back the room of the file it replaced wait on the folder or
// the disk in part only, and different files' do not wait on each other there.
template <typename Step>
void OnThreads(std::size_t count, Step step) {
  constexpr std::size_t kPerThread = 16, kMostThreads = 8;
  const std::size_t threads = std::min(kMostThreads, count / kPerThread);
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) step(i);
  };
  std::vector<std::jthread> helpers;
  try {
    for (std::size_t k = 1; k < threads; ++k) helpers.emplace_back(run);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones there (at least this one) do it all.
  }
  run();
}

}  // namespace

OutputBatch::OutputBatch(Done done, std::size_t mostWaiting)
    : done_(std::move(done)), mostWaiting_(mostWaiting == 0 ? Room() : mostWaiting) {
  committer_ = std::thread([this] { Run(); });
}

OutputBatch::~OutputBatch() { Finish(); }

void OutputBatch::Write(std::size_t index, const std::u16string& path, std::string_view text) {
  // The same refusals as a text file opened for output.
  if (path.empty()) throw FileError(FileOp::Create, path, ENOENT);
  if (path.find(u'\0') != std::u16string::npos) throw FileError(FileOp::Create, path, EINVAL);
  auto file = std::make_unique<OutputFile>(path, ToUtf8(path), OutputFile::Naming::Unnamed);
  if (const int error = file->Write(text.data(), text.size()))
    throw FileError(FileOp::Write, path, error);
  if (file->way() != OutputFile::Way::Replace) {
    // A device, or a file written over in place: nothing to gain from waiting.
    file->Commit();
    done_(index, nullptr);
    return;
  }
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return waiting_.size() < mostWaiting_; });
  waiting_.push_back({index, std::move(file)});
  // The committer waits for a first file, then for a large group.
  const bool wake = waiting_.size() == 1 || waiting_.size() == LargeGroup();
  lock.unlock();
  if (wake) ready_.notify_one();
}

std::size_t OutputBatch::LargeGroup() const { return std::min(kLargeGroup, mostWaiting_); }

void OutputBatch::Finish() {
  {
    std::lock_guard lock(mutex_);
    if (ending_ && !committer_.joinable()) return;
    ending_ = true;
  }
  ready_.notify_one();
  if (committer_.joinable()) committer_.join();
}

void OutputBatch::Run() {
  for (;;) {
    std::vector<Waiting> group;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return !waiting_.empty() || ending_; });
      if (waiting_.empty()) return;
      // Each commit holds up the making of new files on a journalling file system for a
      // moment: a group gathers for a while (or until it is large) before it goes.
      ready_.wait_for(lock, kGather, [&] { return waiting_.size() >= LargeGroup() || ending_; });
      group.swap(waiting_);
    }
    room_.notify_all();
    Commit(group);
  }
}

void OutputBatch::Commit(std::vector<Waiting>& group) {
  std::vector<std::exception_ptr> errors(group.size());
  // One sync per folder's file system makes the whole group durable. Where it fails,
  // each file is synced alone, so only the files that did not get there fail.
  std::set<std::string> folders;
  for (const Waiting& w : group) folders.insert(w.file->Folder());
  std::set<std::string> synced;
  for (const std::string& folder : folders) {
    for (const Waiting& w : group) {
      if (w.file->Folder() != folder) continue;
      if (FileSeam().syncfs(w.file->Descriptor()) == 0) synced.insert(folder);
      break;
    }
  }
  OnThreads(group.size(), [&](std::size_t i) {
    try {
      if (synced.count(group[i].file->Folder()) == 0) group[i].file->Sync();
      group[i].file->Place();
    } catch (...) {
      errors[i] = std::current_exception();
    }
  });
  for (const std::string& folder : folders) OutputFile::SyncFolder(folder);
  std::vector<int> retired;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (const int fd = group[i].file->TakeRetired(); fd >= 0) retired.push_back(fd);
    group[i].file.reset();
    done_(group[i].index, errors[i]);
  }
  OnThreads(retired.size(), [&](std::size_t i) { ::close(retired[i]); });
}

}  // namespace forms
