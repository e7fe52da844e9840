// Keeps the library non-empty until its first real source lands.
namespace win32 { void placeholder_unit() {} }
