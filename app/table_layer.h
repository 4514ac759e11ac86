#pragma once
// Connects the shell's three database components and the protected-table password to the table
// layer's session (aliases naming folders, session passwords).

namespace ruxa {

void connectShellToTableLayer();

} // namespace ruxa
