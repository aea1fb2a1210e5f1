// The small pictures of the file dialog: folders, files, drives and the parent folder
// button's, drawn in the classic sixteen colours.
#pragma once

#include "win32.h"

namespace commdlg {

enum class FileIcon { Folder, OpenFolder, Document, Drive, ParentFolder };

const int kFileIconSize = 16;

// Draws the picture with its top-left corner at (x, y); what is not picture is left as it was.
void DrawFileIcon(HDC dc, int x, int y, FileIcon icon);

}  // namespace commdlg
