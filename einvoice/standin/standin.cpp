// Placeholder, replaced below.
extern "C" int Enviar(int, const char *const *) { return 0; }
