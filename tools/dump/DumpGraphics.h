// The dumper's view of texture, shader and UI movie resources and of packed
// archives: each file is read by the engine's own reader, then described.
#pragma once

#include <string>

namespace vurgeo
{
struct Geometry;
}

// Each prints the resource whose data header starts at `offset` of the file
// and answers the exit code (0 when it reads).
int DumpTexture(const std::string& path, unsigned long offset);
int DumpShader(const std::string& path, unsigned long offset);
int DumpFlash(const std::string& path, unsigned long offset);
// One movie of a UI movie resource (NAME.vur and NAME.const; the first
// entry's when `name` is empty): its records and streams, or the refusal.
int DumpVur(const std::string& path, const std::string& name, unsigned long offset);
// The geometry entry of one movie of a UI movie resource (NAME.geo; the
// first entry's movie when `name` is empty): its shapes' units and the
// textures bound to characters, or the host's refusal with its numbers.
int DumpGeo(const std::string& path, const std::string& name, unsigned long offset);
// A packed archive's directory (no data header) at `offset` of the file.
// A geometry entry read by the host's reader: its characters' units and its
// texture records.
void PrintGeometry(const vurgeo::Geometry& geometry);
int DumpBig(const std::string& path, unsigned long offset);
