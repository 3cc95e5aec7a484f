#pragma once
// A file layer under SQLite that halves the writes of a commit to the write-ahead log.
//
// SQLite writes each log frame as two calls: its 24-byte header, then the page right after it.
// On the upload path that is a dozen small system calls a commit. This layer holds a short write
// to the log back and sends it together with the write that continues it, so a frame reaches
// the file in one call. The rules that keep the log as SQLite wrote it:
//   - only log files are touched; the database, its shared index and the journals pass straight
//     through to the system's own layer;
//   - a held write is at most kHeldBytes long and is sent before anything else happens to the
//     file (a read, a write elsewhere, a sync, a truncate, a size query, a lock, a close);
//   - a commit is never held back: SQLite always follows a frame header with its page, and a
//     commit ends with a page, so by the time a commit returns every byte of it has been written.
// A crash while a header is held loses only a frame whose page was never written either, which
// the log's checksums already treat as never written.

namespace mz::server {

// The layer's name, for sqlite3_open_v2. Registers the layer on first use (thread-safe); null
// when SQLite refused it, and callers then open with the default layer.
const char* WalWriteJoiner();

}  // namespace mz::server
