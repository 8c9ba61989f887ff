// The capture file: a write-only file whose lines go to the debug output as
// tagged text for a development station to capture. The format a listener
// parses: "<~{all|closeall}~{}~>" once a run, "<~{N|open|PATH}~{}~>" when
// channel N opens, and "<~{N}~{TEXT}~>" per line (a line still open at the
// end of a write is continued by the next one).
#pragma once

#include "foundation/io/EFileSystem.h"

class EKivvetFile : public EFile
{
public:
    static constexpr int kMaxLine = 1000;

    // Null for the mode text "r": the file cannot be read.
    static EFile* Creator(EFile* unused, const char* path, const char* mode, EFile::DeviceType device,
                          EFile::AccessMode access, unsigned int, unsigned int);

    EKivvetFile();
    // No close command is sent.
    void Destroy() override;
    unsigned long Read(void* buffer, unsigned long size) override;
    unsigned long Write(const void* data, unsigned long size) override;
    unsigned int Seek(unsigned int offset, SeekType type) override;
    unsigned int Tell() override;

    int GetChannel() const { return mChannel; }

    static int m_channelCounter;
    static bool m_firstFile;

private:
    void WritePiece(const char* text, unsigned long length, bool endsLine);

    int mChannel = 0;
    bool mLineOpen = false;
};
