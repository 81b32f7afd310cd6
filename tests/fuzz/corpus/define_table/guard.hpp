#ifndef X
#define X -1
/* open comment
#define HIDDEN 2
*/ enum { A, B };
