// The process entry of the executable.
int TavroMain(int argc, char* argv[]);

int main(int argc, char* argv[]) { return TavroMain(argc, argv); }
