// One fence of cmake/biblioteki.cmake: a header the probe's library may
// include (it must be found), then one it must not reach.
#include WIDOCZNY
#ifdef NIEWIDOCZNY
#include NIEWIDOCZNY
#endif
