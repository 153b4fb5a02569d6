// The generated critical-value tables are compiled through this file: the
// library takes the .cpp files of the source folder itself, not of internal/.

#include "statistics/internal/Vexa_statis_tables.cpp"  // IWYU pragma: keep
