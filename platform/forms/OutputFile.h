#pragma once
// A file opened for output that ends up whole or keeps what it held, and keeps its
// identity: the same inode where other names or an owner depend on it, the same mode,
// owner and group otherwise.
//
//   Stream   a device or a pipe: written as the bytes come; nothing to replace.
//   Replace  the usual way: a new file beside the target, given the old one's owner,
//            group and mode, synced, then renamed over it. A failure removes the new
//            file and the old one is as it was.
//   InPlace  where a rename would change what the user has (the file has several hard
//            links, its owner or group cannot be given to a new file, the folder admits
//            no new file): the whole text is kept in memory, its room on disk reserved
//            (so a full disk is found before the old contents are touched), then
//            written over the old file from its start and the rest cut off.
//
// A symbolic link is followed: its target is written and the link stays. A dangling
// link creates its target.
//
// Many files at once (OutputBatch) take Commit in its steps: Sync, Place, then one sync
// of each folder for the whole batch. There a new file may also be made without a name
// (Naming::Unnamed, O_TMPFILE) that Place links in: one change to the folder instead of
// a create and a rename, so batches in one folder wait less on each other.
#include <sys/stat.h>
#include <sys/types.h>
#include <cstddef>
#include <string>

#include "platform/forms/FileError.h"
#include "platform/forms/OutputDurability.h"

namespace forms {

class OutputFile {
 public:
  enum class Way { Stream, Replace, InPlace };
  enum class Naming { Temp, Unnamed };

  // Opens `bytes` (the path as the file system takes it) for output. Failures throw
  // FileError(Create) naming `path`. Unnamed: a new file is made without a name where the
  // system allows it (else as Temp). `durability` applies to Commit of the Temp naming;
  // a batch's unnamed files are made durable by its own steps.
  OutputFile(std::u16string path, const std::string& bytes, Naming naming = Naming::Temp,
             OutputDurability durability = OutputDurability::Durable);
  // Without a Commit, removes whatever it made; the old file is as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Adds bytes to the file's text; 0 or the errno of the failure.
  int Write(const char* data, std::size_t size);

  // Makes the text written the file's contents. Throws FileError (Write, Close or
  // Replace); the object then holds nothing more either way.
  void Commit();

  Way way() const { return way_; }

  // Commit in steps, for a batch. Sync and Place apply to the Replace way only: Sync makes
  // the text durable (fsync; FileError(Write)), Place closes the file and puts it in the
  // target's place (FileError(Close or Replace)); a failure leaves the old file as it
  // was. The caller then syncs Folder() (once for all files of a batch).
  void Sync();
  void Place();
  int Descriptor() const { return fd_; }
  // After Place: a descriptor of the file replaced (-1 if none), for the caller to
  // close where the time its room takes to give back costs least.
  int TakeRetired();
  std::string Folder() const;
  // Makes the names in `folder` durable; a failure loses nothing already written.
  static void SyncFolder(const std::string& folder);

 private:
  void OpenExisting(const std::string& bytes, const struct ::stat& st, Naming naming);
  void OpenInPlace(const std::string& target);
  // Gives the new file `fd_` the old file's owner, group and mode; false if not allowed.
  bool CopyIdentity(const struct ::stat& old);
  void CommitInPlace();
  // Place for a file made without a name.
  void PlaceUnnamed();
  // Place's rename of temp_ over the target.
  void RenameOver();
  // Scratch's replace: temp_ and the target trade names, then the old text's name goes.
  // A rename over the old file would make the file system write the new text out at
  // once (it guards replaces that were never synced: 2-5 ms for 3.5 MB), the wait
  // scratch leaves out. False where there is no old file or no such call.
  bool ExchangeWithOld();
  // Releases what the object holds and throws FileError(op, path, error).
  [[noreturn]] void Fail(FileOp op, int error);

  std::u16string path_;
  OutputDurability durability_ = OutputDurability::Durable;
  Way way_ = Way::Replace;
  int fd_ = -1;
  std::string target_;     // the file whose contents change
  std::string temp_;       // Replace: the new file beside it, until renamed
  bool unnamed_ = false;   // Replace: the new file has no name until Place links it
  bool replaces_ = false;  // unnamed: an old file is there to be renamed over
  int retired_ = -1;       // Place: the old file, held open
  std::string created_;    // InPlace: a target made here (behind a dangling link)
  std::string text_;       // InPlace: the whole new text
  off_t oldSize_ = 0;      // InPlace: the old file's length
};

}  // namespace forms
