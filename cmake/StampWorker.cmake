# Writes the offline worker with the name of its cache taken from the module and its script, so that each
# build of them is a new cache. Run in script mode: cmake -DIN= -DOUT= -DMODULE= -DSCRIPT= -P StampWorker.cmake
file(SHA256 ${MODULE} module_hash)
file(SHA256 ${SCRIPT} script_hash)
string(SHA256 stamp "${module_hash}${script_hash}")
string(SUBSTRING ${stamp} 0 16 SMIRALUM_CACHE_STAMP)
file(READ ${IN} content)
string(REPLACE "@SMIRALUM_CACHE_STAMP@" "${SMIRALUM_CACHE_STAMP}" content "${content}")
file(WRITE ${OUT}.tmp "${content}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
