# The layer rule, checked on every source file of the program (cmake -P, run by CTest):
#
#   */logic    may include Qt Core and logic files
#   */serial   may include Qt Core, Qt SerialPort, logic and serial files
#   */render   may include Qt Core, Qt Gui, logic and render files
#   the rest   anything
#
# A Qt header is known by its module, whatever its spelling: <QLabel>, <qlabel.h>,
# <QtWidgets/QLabel>, <QtWidgets>, "QSerialPort", <QtCore/../QtWidgets/QLabel>. A file of the
# program is known by its folder.
# Fails with one line for every include that breaks the rule.
#
#   -DSRC=<the src folder>  -DQT_MODULE_DIRS=<Module=include folder;...>

cmake_minimum_required(VERSION 3.22)

if(NOT SRC OR NOT QT_MODULE_DIRS)
  message(FATAL_ERROR "usage: cmake -DSRC=... -DQT_MODULE_DIRS=Core=...;Gui=... -P check_layers.cmake")
endif()

set(allowed_qt_logic Core)
set(allowed_qt_serial Core SerialPort)
set(allowed_qt_render Core Gui)
set(allowed_own_logic logic)
set(allowed_own_serial logic serial)
set(allowed_own_render logic render)

set(modules)
foreach(entry ${QT_MODULE_DIRS})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 module)
  list(GET pair 1 dir)
  list(APPEND modules ${module})
  set(dir_${module} "${dir}")
endforeach()

# The layer of a file of the program, from its path below src: logic, serial, render or windows.
function(layer_of path out)
  file(RELATIVE_PATH rel "${SRC}" "${path}")
  string(REPLACE "/" ";" parts "${rel}")
  list(LENGTH parts n)
  set(layer windows)
  if(n GREATER 2)
    list(GET parts 1 folder)
    if(folder MATCHES "^(logic|serial|render)$")
      set(layer ${folder})
    endif()
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The Qt module a header belongs to, or nothing when it is not Qt's. The header is looked for
# where the compiler finds it, in a module's folder (<QLabel>, <qlabel.h>, <QtWidgets>) or in
# the folder above them (<QtWidgets/QLabel>), and its module is the folder the file is in, so
# that a name that wanders (<QtCore/../QtWidgets/QLabel>, <../QtWidgets/QLabel>) is still known.
function(qt_module_of header out)
  set(found "")
  foreach(module ${modules})
    foreach(candidate "${dir_${module}}/${header}" "${dir_${module}}/../${header}")
      if(found OR NOT EXISTS "${candidate}" OR IS_DIRECTORY "${candidate}")
        continue()
      endif()
      get_filename_component(real "${candidate}" REALPATH)
      foreach(owner ${modules})
        get_filename_component(owner_dir "${dir_${owner}}" REALPATH)
        string(FIND "${real}" "${owner_dir}/" at)
        if(at EQUAL 0)
          set(found ${owner})
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  # <QtWidgets/QLabel> where no such file is found: a header named with its module's folder.
  if(NOT found)
    foreach(module ${modules})
      if(header MATCHES "^Qt${module}/")
        set(found ${module})
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp")
set(broken 0)
set(checked 0)
foreach(file ${files})
  layer_of("${file}" layer)
  if(layer STREQUAL "windows")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  get_filename_component(here "${file}" DIRECTORY)
  file(RELATIVE_PATH shown "${SRC}/.." "${file}")
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(why "")
    if(EXISTS "${SRC}/${header}")
      layer_of("${SRC}/${header}" theirs)
    elseif(EXISTS "${here}/${header}")
      layer_of("${here}/${header}" theirs)
    else()
      set(theirs "")
      qt_module_of("${header}" module)
      if(module AND NOT module IN_LIST allowed_qt_${layer})
        set(why "a header of Qt ${module}")
      endif()
    endif()
    if(theirs AND NOT theirs IN_LIST allowed_own_${layer})
      set(why "a file of the ${theirs} layer")
    endif()
    if(why)
      message("${shown}: a ${layer} file includes ${header}, ${why}")
      math(EXPR broken "${broken} + 1")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no logic, serial or render file found under ${SRC}")
endif()
if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) break the layer rule")
endif()
message("${checked} files of the logic, serial and render layers keep the layer rule")
