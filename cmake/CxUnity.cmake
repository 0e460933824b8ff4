# Unity batches: the .cpp files of one folder of a target compile together, a few at a time, so the
# headers they share are read once a batch instead of once a file. A batch never mixes folders (each
# folder of src/ is one layer, so scripts/check-layers can still give every object its layer), and
# it names its files by their paths relative to itself: a build folder at the same place in every
# clone (build/test) gets the same batch files, so ccache shares them between clones.
#
# Names at file scope (anonymous namespaces, statics) therefore must not repeat among the .cpp files
# of one folder. A file that must compile alone (its own options) is listed with EXCLUDE.
# CX_UNITY=OFF compiles every file on its own.
option(CX_UNITY "Compile the .cpp files of a folder together in batches" ON)
set(CX_UNITY_BATCH 24 CACHE STRING "Most .cpp files in one unity batch")

function(cx_unity target)
  # BASE: the folder the target's sources are listed from; EXCLUDE: paths relative to it.
  cmake_parse_arguments(U "" "BASE" "EXCLUDE" ${ARGN})
  if(NOT CX_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders "")
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE)
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${U_BASE} ${path})
    if(rel MATCHES "^\\.\\./" OR rel IN_LIST U_EXCLUDE)
      continue()
    endif()
    get_filename_component(folder ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "f_${folder}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(name_${key} ${folder})
      set(files_${key} "")
    endif()
    list(APPEND files_${key} ${rel})
    set(path_${rel} ${path})
  endforeach()

  set(out_dir ${CMAKE_BINARY_DIR}/unity/${target})
  set(batches "")
  foreach(key ${folders})
    list(SORT files_${key})
    list(LENGTH files_${key} count)
    if(count LESS 2)
      continue()
    endif()
    # Even batches: a folder just over the limit makes two batches of about half each, not a full
    # one and a single file.
    math(EXPR batch_count "(${count} + ${CX_UNITY_BATCH} - 1) / ${CX_UNITY_BATCH}")
    math(EXPR per_batch "(${count} + ${batch_count} - 1) / ${batch_count}")
    set(index 0)
    set(number 0)
    set(content "")
    foreach(rel ${files_${key}})
      file(RELATIVE_PATH from_batch ${out_dir} ${path_${rel}})
      string(APPEND content "#include \"${from_batch}\"\n")
      set_source_files_properties(${path_${rel}} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR index "${index} + 1")
      math(EXPR left "${index} % ${per_batch}")
      if(left EQUAL 0 OR index EQUAL count)
        string(REPLACE "/" "_" stem "${name_${key}}")
        if(stem STREQUAL "")
          set(stem "top")
        endif()
        set(batch ${out_dir}/${stem}_${number}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
        list(APPEND batches ${batch})
        set(content "")
        math(EXPR number "${number} + 1")
      endif()
    endforeach()
  endforeach()
  # Batches of an earlier cut (another batch size, files moved away) go, so that nothing reads
  # their members again (scripts/check-layers maps a batch's object through its file).
  file(GLOB earlier ${out_dir}/*.cpp)
  foreach(old ${earlier})
    if(NOT old IN_LIST batches)
      file(REMOVE ${old})
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${batches})
  # A file's own anonymous-namespace types are not a header's once its batch includes it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
