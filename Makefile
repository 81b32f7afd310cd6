# The two set-up commands:
#   make run   installs what is missing, builds the code and the data set, starts the game
#   make test  the layout check, the same build, every test, a short fuzz run of the file readers,
#              then every test again under the sanitizers
JOBS       ?= $(shell nproc)
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs; empty shares FUZZ_BUDGET (tests/fuzz/run.sh) among the targets.
FUZZ_SECONDS ?=
# CI turns warnings into errors.
STRICT     := $(if $(CI),-DSTRICT_WARNINGS=ON,)
GENERATOR  := -G Ninja

.PHONY: all deps configure build programs data run-data test test-format test-main test-fuzz test-sanitize fuzz run clean

all: build

deps:
	@sh tools/install-deps.sh packages.txt

configure: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The programs, tools and their libraries only: what `make run` needs, without the tests.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

data: build
	@sh tools/build-data.sh $(BUILD)

run-data: programs
	@sh tools/build-data.sh $(BUILD)

test-main: data
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(STRICT)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The readers' fuzz targets (clang's libFuzzer), a short run each over our seed corpus.
test-fuzz: deps
	sh tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A longer search with a new seed each time: ten minutes a target unless FUZZ_SECONDS says otherwise.
fuzz: deps
	FUZZ_SEED=$${FUZZ_SEED:-0} sh tests/fuzz/run.sh $(FUZZ_BUILD) $(or $(FUZZ_SECONDS),600)

# Every C++ file in the layout of .clang-format (`sh tools/check-format.sh --fix` rewrites them).
test-format: deps
	@sh tools/check-format.sh

test: test-format test-main test-fuzz test-sanitize

run: run-data
	@sh tools/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
