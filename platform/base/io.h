// The run time's low-level file calls.
#pragma once

// 0 when the file or folder exists and allows what `mode` asks: 0 being there, 2
// writing, 4 reading, 6 both; else -1 with errno set (EACCES, ENOENT, EINVAL).
int _access(const char* path, int mode);
