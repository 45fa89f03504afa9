#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipBook.h"

// Synthesised clips kept in a folder between runs, so that a start does not spend its first frame making
// the music again. A clip's file is named by the clip, by its book's key (what the clips are made from)
// and by the file layout, so a changed sound never reads an old file; a file holds a checksum of its header
// and samples, so a damaged or cut-off one is never played but made again. Only a regular file is opened (a
// pipe would block the open until somebody wrote to it): anything else in a clip's place costs a log line and
// the clip is made again (and kept in its place). What is read is exactly what the book makes, so a run
// sounds the same with or without the files.
//
// Main thread; the clips missing from the folder are made at once on worker threads (a book's maker is
// safe on any thread) and the call waits for all of them, so every clip comes back whole.
class ClipCache {
public:
    // The clips of `names` from `book`, in order (nullptr for a name the book does not know). An empty
    // `folder` only synthesises. A folder or file that cannot be written costs one log line; the clip is
    // synthesised all the same. `madeFolder` (the clips made with the game's build) is read where
    // `folder` has no clip of the name, and never written.
    static std::vector<std::shared_ptr<const AudioClip>> Load(const ClipBook& book,
                                                              const std::filesystem::path& folder,
                                                              std::span<const std::string_view> names,
                                                              const std::filesystem::path& madeFolder = {});

    // Where the clip `name` of `book` is kept in `folder`.
    static std::filesystem::path FileOf(const ClipBook& book, const std::filesystem::path& folder,
                                        std::string_view name);
};
