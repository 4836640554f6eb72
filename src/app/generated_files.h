#pragma once

namespace karvista::app {

// Removes what the program generated for the dealer to look at and needs no more: the files
// recorded in the site folder, the PDF page pictures and server files left in temp/, the
// picture cache older releases kept in temp/, and the picture caches and the sites kept between
// publications of branches that are no longer registered. The transfer manifests, run marks
// and the upgrade workspace stay, and so do the picture cache and the kept site of every
// registered branch. The ProgramDirectory must be set.
void ClearGeneratedFiles();

}  // namespace karvista::app
