# The two everyday commands (see README.md):
#   make run   installs what is missing, builds a release build and runs the main job
#   make test  installs what is missing, builds and runs every test through CTest

BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps bench format format-check asan clean pictures contact-sheet screenshots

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

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan
