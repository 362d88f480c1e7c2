// Read by jemalloc as it starts: its memory is advised for transparent huge pages. An open project
// of many sounds and sentences is millions of small objects, and on a virtual machine the fault of
// each fresh 4 KiB page can cost more than the object's own work.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
