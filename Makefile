# The two everyday commands (see README.md):
#   make run   installs what is missing, builds a release build and runs the main job
#   make test  installs what is missing, builds and runs every test through CTest

BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
# Where `make install` puts the program; DESTDIR, if set, is prepended (staged installs).
PREFIX ?= /usr/local

.PHONY: run test build deps bench format format-check asan clean pictures contact-sheet screenshots fuzz fuzz-deps \
        install uninstall package

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# With a display the desktop program opens; without one the sample is rendered headless.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/quillory; \
	else \
	  mkdir -p out && $(BUILD)/quillory render --sample -o out/sample-drawing.png && \
	  echo out/sample-drawing.png; \
	fi

test: build format-check
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every tracked source formatted as .clang-format says (make format rewrites them).
format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

bench: build
	@$(BUILD)/quillory-bench

# Redraws every built-in picture into data/ with the generator of datagen/ (deterministic: an
# unchanged generator rewrites identical files). The build embeds whatever data/ holds.
pictures: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillory-datagen
	@$(BUILD)/quillory-datagen data

# One overview picture of every built-in picture with its name and size.
contact-sheet: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillory-datagen
	@mkdir -p out
	@$(BUILD)/quillory-datagen --contact-sheet out/contact-sheet.png

# Everything built with AddressSanitizer and UndefinedBehaviorSanitizer, then tested.
asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLORY_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && QT_QPA_PLATFORM=offscreen \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

# After a direct (not staged) install or uninstall, the desktop learns of the file types and
# the menu entry (the Debian package leaves this to the triggers of the system's packages).
# The databases are built from the files beside them; with none left, they go too.
define refresh-desktop
@if [ -z "$(DESTDIR)" ]; then \
  mime=$(PREFIX)/share/mime; apps=$(PREFIX)/share/applications; \
  if ls $$mime/packages/*.xml >/dev/null 2>&1; then \
    if command -v update-mime-database >/dev/null; then update-mime-database $$mime >/dev/null; fi; \
  elif [ -d $$mime ]; then rm -rf $$mime; fi; \
  if ls $$apps/*.desktop >/dev/null 2>&1; then \
    if command -v update-desktop-database >/dev/null; then update-desktop-database -q $$apps; fi; \
  else rm -f $$apps/mimeinfo.cache; fi; \
fi
endef

# The program, its desktop entry, icons, file types and manual page under $(PREFIX).
# The list of installed files is kept apart from CMake's manifest, which the install test of
# `make test` rewrites.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)
	@cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt
	$(refresh-desktop)

# Removes what the last `make install` from this build folder installed.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	@xargs -d '\n' rm -fv < $(BUILD)/installed-files.txt
	@rm -f $(BUILD)/installed-files.txt
	$(refresh-desktop)

# A Debian package in $(BUILD)/: quillory_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/quillory_*.deb

# Every fuzzing harness (fuzz/harnesses.h) as a libFuzzer program, built with clang and
# AddressSanitizer and UndefinedBehaviorSanitizer, run FUZZ_SECONDS seconds each (or FUZZ_RUNS
# inputs each; FUZZ_SECONDS=0 lifts the time limit) from its seed corpus (tests/fuzz/corpus/NAME). New inputs collect in build-fuzz/corpus/NAME; a crash stops
# the run and leaves its input in build-fuzz/artifacts/ (add it to the seed corpus once fixed).
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= -1
FUZZERS ?= bmp jpeg png gif qtformats exif params settings cmdline script render

fuzz-deps: deps
	@bash scripts/install-deps.sh --fuzz

fuzz: fuzz-deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUILLORY_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz-,$(FUZZERS))
	@mkdir -p build-fuzz/artifacts
	@for f in $(FUZZERS); do \
	  mkdir -p build-fuzz/corpus/$$f; \
	  echo "fuzz-$$f: $(FUZZ_SECONDS) s, $(FUZZ_RUNS) runs"; \
	  QT_QPA_PLATFORM=offscreen build-fuzz/fuzz-$$f -max_total_time=$(FUZZ_SECONDS) -runs=$(FUZZ_RUNS) \
	    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/$$f- \
	    build-fuzz/corpus/$$f tests/fuzz/corpus/$$f > build-fuzz/fuzz-$$f.log 2>&1 \
	    || { tail -40 build-fuzz/fuzz-$$f.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb" build-fuzz/fuzz-$$f.log; \
	done

# The window pictures of docs/ (main window, parameters window, zoomed-in main window).
screenshots: build
	@QT_QPA_PLATFORM=offscreen QUILLORY_SCREENSHOT_DIR=$(CURDIR)/docs $(BUILD)/tests/screenshots

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-fuzz
