// karvista_core bundles the layer libraries; this unit only gives the archive a member.
namespace karvista {
const char* CoreLibraryName() { return "karvista_core"; }
}  // namespace karvista
