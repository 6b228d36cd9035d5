// Placeholder until the program's entry lands.
int TavroMain(int, char*[]) { return 0; }
