// A whole-file write made in pieces: the bytes go into a temporary file beside the target
// (LoadSaveWriteTemps.h), which replaces the target only when the write is committed. Until then,
// and whenever the write fails or is given up, the target stays as it was; a writer destroyed
// uncommitted removes its temporary file. A symbolic link standing at the target is replaced,
// never followed. One writer is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class CWholeFileWriter {
public:
    // `path` is the target's resolved path ("/" separated); nothing is opened yet.
    explicit CWholeFileWriter(std::string path);
    ~CWholeFileWriter();
    CWholeFileWriter(const CWholeFileWriter&) = delete;
    CWholeFileWriter& operator=(const CWholeFileWriter&) = delete;

    // Makes the temporary file (the first time; later calls answer as the first did). 0 or the
    // error number; EINVAL for a target named as a temporary file is, EISDIR for a folder,
    // ENAMETOOLONG for a name the system would refuse.
    int Open();
    // Appends the bytes, opening first when needed. 0 or the error number; after an error the
    // write stays failed.
    int Write(const void* bytes, size_t size);
    // Closes the temporary file and renames it over the target (opening an empty one first when
    // nothing was written). 0 or the error number; on an error the temporary file is removed.
    int Commit();

    const std::string& Path() const { return m_path; }
    // A C stream (`mode` one that only writes: "w", "wb") onto the temporary file, opening it
    // first when needed, for a caller that writes in its own way (seeks among them); nullptr when
    // the file or the stream cannot be made. The stream has a descriptor of its own: the caller
    // closes it, and sees that it closed without an error, before the Commit.
    FILE* OpenStream(const char* mode);

private:
    void Abandon();

    std::string m_path;
    std::string m_temp;  // "" until opened
    int m_fd = -1;
    int m_error = 0;
    bool m_opened = false;
};
