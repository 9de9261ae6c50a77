# A three-layer tree with three faults the include check must refuse: the bottom links the middle, the
# middle includes the top, and a source outside platform/ includes a system library.
set(VELM_TARGETS lib_model lib_sim lib_painter)
set(VELM_FILES_lib_model model/Base.h)
set(VELM_DEPS_lib_model lib_sim)
set(VELM_IDEPS_lib_model)
set(VELM_FILES_lib_sim sim/Mid.cpp sim/Mid.h)
set(VELM_DEPS_lib_sim lib_model)
set(VELM_IDEPS_lib_sim lib_model)
set(VELM_FILES_lib_painter painter/Top.h)
set(VELM_DEPS_lib_painter lib_sim)
set(VELM_IDEPS_lib_painter lib_sim)
