// Nothing lost, nothing left behind: every file the capture makes is written first
// under a temporary name beside its target and renamed onto it only once it is whole,
// so a failed or stopped run never leaves a broken file nor destroys a good earlier
// one of the same name. The temporaries (files, and the folder that holds a video's
// parts and music) are kept in one list and removed on every way out the process can
// see: a failure, an interrupt, an exit from inside the demo's start-up (a data file
// that cannot be read). Only a SIGKILL leaves them (its renderers and encoders still
// die with it, children.h), and the next capture into the same folder removes them.
#pragma once

#include <string>

namespace capture {

// A name beside target for writing it: ".NAME.PID.partial" plus target's own
// extension (ffmpeg chooses the container by it), in target's folder.
std::string temporaryBeside(const std::string& target);

// A folder beside target for the pieces of it made on the way: ".NAME.PID.parts".
std::string temporaryFolderBeside(const std::string& target);

// Adds a file or folder to the list of temporaries; the first call also arranges for
// the list to be removed at exit by this process (not by its children).
void rememberTemporary(const std::string& path);

// A folder made for the output: removed with the temporaries only while it is empty,
// so that a failed run leaves no empty folder and an interrupted one keeps its frames.
void rememberMadeFolder(const std::string& path);

// Renames a temporary onto its target and takes it off the list; "" on success.
std::string commitTemporary(const std::string& temporary, const std::string& target);

// Removes every temporary on the list (folders with what they hold, made folders only
// when empty) and empties it.
void removeTemporaries();

// Takes the made folders off the list: the run succeeded.
void keepMadeFolders();

// Removes what a capture killed by SIGKILL left in a folder: its ".NAME.PID.partial..."
// files and ".NAME.PID.parts" folders, where no process PID runs any more.
void removeStaleTemporaries(const std::string& folder);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace capture
