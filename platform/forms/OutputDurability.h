#pragma once
// How long the text of a file opened for output must last.
//
//   Durable  Close (Commit) makes the new text and its name last through a crash before
//            it returns: the file and its folder are synced.
//   Scratch  a file the program rewrites before it reads it again: the replace is still
//            whole for every reader (the new file and the old trade names), only the
//            waits on the disk are left out.

namespace forms {

enum class OutputDurability { Durable, Scratch };

}  // namespace forms
