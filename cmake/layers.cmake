# The layers of src/, lowest first: the one table that the include check, the tests' build and
# the README's layout follow. Each layer may include itself and the layers named in its row.
set(rhombic_layers extended numbers engine path screen vt hosts sheet design termination export
    model flow calc)
set(rhombic_layer_extended    "")
set(rhombic_layer_numbers     extended)
set(rhombic_layer_engine      numbers extended)
# places, geodesics (by GeographicLib) and hop modes: numbers alone, for every layer that aims
set(rhombic_layer_path        numbers extended)
set(rhombic_layer_screen      numbers extended)
set(rhombic_layer_vt          screen numbers extended)
set(rhombic_layer_hosts       vt screen engine numbers extended)
set(rhombic_layer_sheet       screen numbers extended)
set(rhombic_layer_design      sheet screen numbers extended)
set(rhombic_layer_termination sheet screen numbers extended)
set(rhombic_layer_export      design termination sheet screen path numbers extended)
set(rhombic_layer_model       export design termination sheet screen engine path numbers extended)
set(rhombic_layer_flow        model export design termination sheet screen engine path numbers extended)
set(rhombic_layer_calc        model export design termination sheet screen engine path numbers extended)

# The layers whose files may include the platform's own headers (POSIX, emscripten, windows.h).
set(rhombic_host_layers hosts)
# The program's entry points: the only files above the hosts that may name one.
set(rhombic_entry_points flow/main.cpp flow/web_main.cpp flow/windows_main.cpp calc/main.cpp)
