package com.vornik.zarvel.tests;

import com.vornik.zarvel.Zarvel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * A second host process for CrossProcessTest: registers data sources through
 * its own copy of the library, starting when the test says so.
 */
public final class Registrar {
    private Registrar() {
    }

    /** Arguments: name prefix, count, driver, the file it makes once ready, the file it waits for. */
    public static void main(String[] args) throws Exception {
        Path ready = Paths.get(args[3]);
        Path go = Paths.get(args[4]);
        Files.createFile(ready);
        while (!Files.exists(go)) {
            Thread.sleep(1);
        }
        System.exit(register(args[0], Integer.parseInt(args[1]), args[2]) == 0 ? 0 : 1);
    }

    /** Registers prefix0 to prefix(count - 1); gives the number of requests that failed. */
    static int register(String prefix, int count, String driver) {
        int failed = 0;
        for (int i = 0; i < count; i++) {
            String name = prefix + i;
            try {
                Zarvel.registerDataSource(name, driver, "Database=/tmp/" + name + ".db");
            } catch (Throwable t) {
                System.out.println("registerDataSource(" + name + "): " + t);
                failed++;
            }
        }
        return failed;
    }
}
