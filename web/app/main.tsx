import "../ui/theme.css";
import { boot } from "./boot/boot";

boot();
